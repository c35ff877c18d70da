/*
 * Keeps one request and one indicator per screen in guarded pointers. startRequest() replaces the
 * former job and shows the indicator, and endRequest() releases both. Leaving the screen hides the
 * indicator but lets the job run on; destroying the screen abandons it.
 */
#include "QZ_BaseHttpViewController.h"

#include "QZ_BusyIndicatorView.h"
#include "QZ_KeyWindow.h"

QZ_BaseHttpViewController::QZ_BaseHttpViewController(QWidget *parent) : QZ_BaseEditViewController(parent) {}

QZ_BaseHttpViewController::~QZ_BaseHttpViewController()
{
    if (mHttpHandler_) {
        mHttpHandler_->abandon();
        mHttpHandler_->deleteLater();
    }
    // The indicator is a child of a window, not of this screen, so it would outlive the screen.
    if (mHttpHud_)
        mHttpHud_->hideAnimated(false);
}

void QZ_BaseHttpViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    hideNetWaitProgress();
}

void QZ_BaseHttpViewController::startRequest(QZ_HttpJob *job)
{
    if (mHttpHandler_ && mHttpHandler_ != job) {
        mHttpHandler_->abandon();
        mHttpHandler_->deleteLater();
    }
    // The slot and the indicator are set before start(), so a job that ends inside start() finds
    // them ready for endRequest().
    mHttpHandler_ = job;
    showNetWaitProgress();
    job->start();
}

void QZ_BaseHttpViewController::endRequest(QZ_HttpJob *job)
{
    hideNetWaitProgress();
    // An older job ending late must not empty the slot of a newer one.
    if (mHttpHandler_ == job)
        mHttpHandler_ = nullptr;
    job->deleteLater();
}

QZ_BusyIndicatorView *QZ_BaseHttpViewController::showNetWaitProgress()
{
    if (mHttpHud_)
        mHttpHud_->hideAnimated(true);
    QWidget *window = QZ_KeyWindow::window();
    auto *hud = new QZ_BusyIndicatorView(window ? window : this->window());
    hud->setRemoveFromSuperViewOnHide(true);
    hud->showAnimated(true);
    hud->hideAnimatedAfterDelay(true, kNetWaitTimeoutMsecs);
    mHttpHud_ = hud;
    return hud;
}

void QZ_BaseHttpViewController::hideNetWaitProgress()
{
    if (mHttpHud_)
        mHttpHud_->hideAnimated(false);
}
