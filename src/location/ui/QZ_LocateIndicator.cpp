/*
 * Runs the turning picture and the progress bar from one 100 ms timer. Starting shows them and
 * each tick advances them, until stopRotateAnimation is called or the angle reaches its limit.
 */
#include "QZ_LocateIndicator.h"

#include "QZ_LocationInfoBar.h"
#include "QZ_LocationProgressBar.h"
#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QTransform>

QZ_LocateIndicator::QZ_LocateIndicator(QZ_LocationInfoBar *infoBar, QZ_LocationProgressBar *progress, QWidget *host)
    : QObject(host), mInfoBar(infoBar), mProgress(progress), mTurning(new QLabel(host)), mIndicator(new QZ_Timer(this))
{
    connect(mIndicator, &QZ_Timer::timeout, this, &QZ_LocateIndicator::nextRefreshAnimation);
    mTurning->setObjectName(QStringLiteral("mRefreshIV"));
    mTurning->resize(kTurningSize, kTurningSize);
    // A turned picture outgrows the label, about 42 pixels at 40 degrees for a 30-pixel square;
    // centring keeps its middle still.
    mTurning->setAlignment(Qt::AlignCenter);
    // Taps pass through to whatever lies beneath.
    mTurning->setAttribute(Qt::WA_TransparentForMouseEvents);
    mTurning->hide();
}

bool QZ_LocateIndicator::isIndicatorRunning() const
{
    return mIndicator->isActive();
}

void QZ_LocateIndicator::startRotateAnimation(bool withProgress)
{
    // A start during a run leaves the timer going but grants the full 600 ticks again.
    mAngle = 0;
    if (!mIndicator->isActive())
        mIndicator->start(kIndicatorTickMsecs);
    mTurning->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzloc_refreshLoc_a.png")).scaled(mTurning->size()));
    mTurning->show();
    mTurning->raise();
    if (!withProgress)
        return;
    mInfoBar->hide();
    mProgress->show();
    mProgress->raise();
    mProgress->restart();
}

void QZ_LocateIndicator::nextRefreshAnimation()
{
    const QPixmap icon = QZ_ViewStyle::image(QStringLiteral("qzloc_refreshLoc_a.png")).scaled(mTurning->size());
    // Turning the original by the total angle avoids the blur of repeated turns.
    mTurning->setPixmap(icon.transformed(QTransform().rotate(mAngle), Qt::SmoothTransformation));
    mAngle += kIndicatorStepDegrees;
    if (mAngle >= kIndicatorLimitDegrees) {
        stopRotateAnimation();
        return;
    }
    if (mProgress->isVisible())
        mProgress->grow();
}

void QZ_LocateIndicator::stopRotateAnimation()
{
    // The info bar returns only if the progress bar had replaced it, so one closed by the user
    // stays closed.
    if (!mProgress->isHidden()) {
        mInfoBar->show();
        mProgress->hide();
    }
    mIndicator->stop();
    mTurning->hide();
}
