/*
 * Locks a button for a fixed number of one-second ticks and shows the seconds left as its text.
 * start() disables the button and runs the timer, each tick goes to countDownAction(), and the
 * last tick or stop() makes it ready again through showReady().
 */
#include "QZ_CodeButtonCountdown.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_Timer.h"

#include <QPushButton>

namespace {
constexpr int kTickMsecs = 1000;
const QString kReadyStyle = QStringLiteral(
    "QPushButton { background: %1; color: white; border-radius: 4px; padding: 6px 8px; }")
    .arg(QZ_AppColors::kActionBlue.name());
const QString kCountingStyle = QStringLiteral(
    "QPushButton { background: lightgray; color: white; border-radius: 4px; padding: 6px 8px; }");
} // namespace

QZ_CodeButtonCountdown::QZ_CodeButtonCountdown(QPushButton *button)
    : QObject(button), mButton(button), mVerifyTimer(new QZ_Timer(this))
{
    connect(mVerifyTimer, &QZ_Timer::timeout, this, &QZ_CodeButtonCountdown::countDownAction);
    showReady();
}

void QZ_CodeButtonCountdown::start()
{
    mSecondsLeft = kSeconds;
    mButton->setEnabled(false);
    mButton->setStyleSheet(kCountingStyle);
    mButton->setText(QStringLiteral("%1s").arg(mSecondsLeft));
    // Stopping first makes a repeated start() begin a full new second along with the full count.
    mVerifyTimer->stop();
    mVerifyTimer->start(kTickMsecs);
}

void QZ_CodeButtonCountdown::stop()
{
    mVerifyTimer->stop();
    mSecondsLeft = kSeconds;
    showReady();
}

bool QZ_CodeButtonCountdown::isCounting() const
{
    return mVerifyTimer->isActive();
}

void QZ_CodeButtonCountdown::countDownAction()
{
    // The first tick turns 60 into 59. The 60th reaches 0, which is never shown: the count goes
    // back to 60 and the button is ready.
    --mSecondsLeft;
    if (mSecondsLeft > 0) {
        mButton->setText(QStringLiteral("%1s").arg(mSecondsLeft));
        return;
    }
    mVerifyTimer->stop();
    mSecondsLeft = kSeconds;
    showReady();
}

void QZ_CodeButtonCountdown::showReady()
{
    mButton->setEnabled(true);
    mButton->setText(QZ_Localizable::text("点击获取验证码"));
    mButton->setStyleSheet(kReadyStyle);
}
