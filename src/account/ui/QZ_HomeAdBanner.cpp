/*
 * Runs a strip of ad pictures that steps by itself, can be swiped and opens a web page on a tap.
 * httpCall_getAd() sends the request, its reply fills mAdInfoArr_, and fillAdViews() builds one
 * page per entry, or a single default page. The button of an ad carries its index in that list as
 * a tag, by which adBtnAction() finds the ad again. A single-shot timer drives the steps: a step
 * starts the wait for the next one, and touches restart it.
 */
#include "QZ_HomeAdBanner.h"

#include "QZ_AccountOperation.h"
#include "QZ_BaseViewController.h"
#include "QZ_Localizable.h"
#include "QZ_NewsWebHost.h"
#include "QZ_PageControl.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_Reachability.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebImageLoader.h"
#include "QZ_WebImageView.h"

#include <QJsonArray>
#include <QPushButton>

namespace {
const QString kDefaultAdPicture = QStringLiteral("qzmain_addefault.jpg");
constexpr int kAdPageControlHeight = 20;
constexpr int kAdScrollMsecs = 300;
} // namespace

QZ_HomeAdBanner::QZ_HomeAdBanner(QZ_BaseViewController *screen, QWidget *parent) : QWidget(parent), mScreen(screen)
{
    mAdScrollView_ = new QZ_PagedScrollArea(this);
    mAdScrollView_->setObjectName(QStringLiteral("mAdScrollView"));
    mAdPageControl_ = new QZ_PageControl(this);
    mAdPageControl_->setObjectName(QStringLiteral("mAdPageControl"));
    mAdPageControl_->hide();
    mAdTimer = new QZ_Timer(this);
    mAdTimer->setSingleShot(true);
    connect(mAdTimer, &QZ_Timer::timeout, this, [this] { timerScrollAdView(); });
    // By hand: the automatic steps count their 5 s anew from the last touch and wait while a
    // drag holds the strip.
    const auto restartSteps = [this] {
        if (mAdButtons.size() > 1)
            mAdTimer->start(kAdStepMsecs);
    };
    connect(mAdScrollView_, &QZ_PagedScrollArea::touched, this, restartSteps);
    connect(mAdScrollView_, &QZ_PagedScrollArea::pageSettled, this, [this, restartSteps] {
        adScrollViewDidEndDecelerating();
        restartSteps();
    });
}

void QZ_HomeAdBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutAdViews();
}

void QZ_HomeAdBanner::layoutAdViews()
{
    const int width = this->width();
    const int height = this->height();
    mAdScrollView_->setGeometry(0, 0, width, height);
    // The dots lie over the bottom 20 pixels of the strip: with a height of 120 they start at 100.
    // raise() keeps them above the pictures.
    mAdPageControl_->setGeometry(0, height - kAdPageControlHeight, width, kAdPageControlHeight);
    mAdPageControl_->raise();
    // Every layout pass starts the strip at its first picture.
    mAdScrollView_->scrollToPage(0);
}

void QZ_HomeAdBanner::showFirstPage()
{
    mAdScrollView_->scrollToPage(0);
    mAdPageControl_->setCurrentPage(0);
}

bool QZ_HomeAdBanner::isAdTimerActive() const
{
    return mAdTimer && mAdTimer->isActive();
}

void QZ_HomeAdBanner::httpCall_getAd()
{
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType() || !QZ_Reachability::shared()->isReachable())
        return;
    // An earlier request goes together with its connection, so two replies cannot fill the strip
    // one after the other.
    delete mAdRequest.data();
    mAdRequest = new QZ_AccountRequest(QZ_AccountOperation::adList(QZ_NewsWebHost::url()), this);
    // The banner stays quiet about failures; only a renewed key asks the user to try again.
    mAdRequest->setFeedback(QZ_AccountRequest::KeyRenewedAlert);
    connect(mAdRequest, &QZ_HttpJob::finished, this, [this](QZ_HttpJob *job) {
        auto *request = static_cast<QZ_AccountRequest *>(job);
        request->deleteLater();
        const QZ_HttpJob::StatusCode code = request->status().code;
        // With these three codes the strip is rebuilt, even if the reply holds no ads. With other
        // codes the list is emptied and the pages stay.
        const bool answered = code == QZ_HttpJob::StatusCode::Success || code == QZ_HttpJob::StatusCode::ServiceError
                              || code == QZ_HttpJob::StatusCode::MalformedReply;
        if (answered)
            getAd_requestFinished(request);
        else
            httpCall_requestFailed(request);
    });
    mAdRequest->start();
}

void QZ_HomeAdBanner::getAd_requestFinished(QZ_AccountRequest *request)
{
    // Emptied before the check, so a refusal ends in the default picture, as does a result that is
    // missing or no array.
    mAdInfoArr_.clear();
    // The key renewal and its alert are the request's own; other refusals show nothing.
    if (request->isSuccess()) {
        const QJsonValue result = request->replyObject().value(QStringLiteral("result"));
        for (const QJsonValue &ad : result.toArray()) {
            // Other entries are skipped, which keeps the list one of maps, as fillAdViews() and
            // adBtnAction() read it.
            if (ad.isObject())
                mAdInfoArr_ << ad.toObject().toVariantMap();
        }
    }
    fillAdViews();
}

void QZ_HomeAdBanner::httpCall_requestFailed(QZ_AccountRequest *)
{
    // The pages stay on screen; with an empty list the range check in adBtnAction() ignores their
    // taps.
    mAdInfoArr_.clear();
}

void QZ_HomeAdBanner::fillAdViews()
{
    // The buttons of an earlier fill go: only one set answers taps.
    mAdScrollView_->clearPages();
    mAdButtons.clear();
    const bool oversea = QZ_SystemConfig::shareSystemConfig()->isOverseaType();
    const int count = oversea ? 0 : int(mAdInfoArr_.size());
    const QPixmap placeholder = QZ_ViewStyle::image(kDefaultAdPicture);
    // At least one page is built: three ads give tags 0, 1 and 2, while no ads or an overseas
    // setup give one page with the default picture.
    for (int i = 0; i < qMax(count, 1); ++i) {
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("adButton_%1").arg(i));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        // The default page opens nothing: it exists with an empty list, where no tag is in range,
        // or overseas, where the button is disabled.
        const int tag = count > 0 ? i : kDefaultAdTag;
        button->setProperty("tag", tag);
        const QString url = count > 0 ? mAdInfoArr_.at(i).toMap().value(QStringLiteral("imgUrl")).toString() : QString();
        QZ_WebImageView::setBackgroundImageWithURL(button, url, placeholder);
        button->setEnabled(!oversea);
        connect(button, &QPushButton::clicked, this, [this, button] { adBtnAction(button); });
        mAdScrollView_->addPage(button);
        mAdButtons << button;
    }
    layoutAdViews();
    mAdPageControl_->setHidden(count <= 1);
    mAdPageControl_->setNumberOfPages(count);
    mAdPageControl_->setCurrentPage(0);
    // A step of the earlier fill may still be waiting; it must not stay when there is nothing to
    // step to.
    mAdTimer->stop();
    if (count > 1)
        mAdTimer->start(kAdStepMsecs);
}

void QZ_HomeAdBanner::timerScrollAdView()
{
    const int pages = mAdScrollView_->pageCount();
    if (pages <= 1)
        return;
    // The wait starts over, so a held strip is not pulled away and the steps resume after the
    // drag.
    if (mAdScrollView_->isDragging()) {
        mAdTimer->start(kAdStepMsecs);
        return;
    }
    // The last page wraps to the first: with three pages, (2 + 1) % 3 is 0.
    const int next = (mAdScrollView_->currentPage() + 1) % pages;
    mAdScrollView_->scrollToPage(next, kAdScrollMsecs);
    mAdPageControl_->setCurrentPage(next);
    mAdTimer->start(kAdStepMsecs);
}

void QZ_HomeAdBanner::adScrollViewDidEndDecelerating()
{
    mAdPageControl_->setCurrentPage(mAdScrollView_->currentPage());
}

void QZ_HomeAdBanner::adBtnAction(QAbstractButton *button)
{
    // A null button becomes -1 and is refused below, like a tag past the end of the list.
    const int tag = button ? button->property("tag").toInt() : -1;
    if (tag < 0 || tag >= mAdInfoArr_.size())
        return;
    const QVariantMap ad = mAdInfoArr_.at(tag).toMap();
    QString title = ad.value(QStringLiteral("title")).toString();
    if (title.isEmpty())
        title = QZ_Localizable::text("活动详情");
    // Only a web address opens: an ad never reaches a file or another scheme.
    const QString link = ad.value(QStringLiteral("link")).toString();
    if (link.isEmpty() || !QZ_WebImageLoader::isLoadable(link))
        return;
    mScreen->pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(QZ_WebPage{link, title, 2, {}, {}}));
}
