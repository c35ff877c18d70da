/*
 * Follows the first watch's chat by polling its unread count: start() waits for a first message,
 * then askForSnapshot() sends a text and a capture request and waits for the count to rise. Both
 * waits go on even when nothing arrives, so the pictures are taken and mDone runs regardless.
 */
#include "QZ_VoiceChatDemo.h"

#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_VoiceManagerment.h"

#include <QTimer>

namespace {
constexpr int kPollMsecs = 250;
constexpr int kAttempts = 80; // 20 s: the watch speaks up a few seconds after the login
constexpr int kPaintMsecs = 400;
} // namespace

QZ_VoiceChatDemo::QZ_VoiceChatDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_VoiceChatDemo::start()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    if (devices.isEmpty()) {
        mDone();
        return;
    }
    mImei = devices.first().toMap().value(QStringLiteral("imei")).toString();
    mWearId = devices.first().toMap().value(QStringLiteral("wearID")).toString();
    whenUnreadAbove(0, kAttempts, [this] {
        mScreenshot(QStringLiteral("50-chat-received.png"));
        askForSnapshot();
    });
}

int QZ_VoiceChatDemo::unreadCount() const
{
    return QZ_VoiceManagerment::shareInstance()->getUnreadMsgCount(mImei, mWearId);
}

void QZ_VoiceChatDemo::whenUnreadAbove(int count, int attemptsLeft, std::function<void()> then)
{
    // Success and the last attempt leave the same way: with 80 attempts and no message, then runs
    // after about 80 × 250 + 400 = 20,400 ms.
    if (attemptsLeft == 0 || unreadCount() > count) {
        QTimer::singleShot(kPaintMsecs, this, std::move(then));
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, count, attemptsLeft, then = std::move(then)]() mutable {
        whenUnreadAbove(count, attemptsLeft - 1, std::move(then));
    });
}

void QZ_VoiceChatDemo::askForSnapshot()
{
    // Counted before anything is sent, so even a quick reply lies above it: with 2 unread, the
    // wait ends at 3.
    const int before = unreadCount();
    QZ_VoiceManagerment::shareInstance()->sendText(mImei, QStringLiteral("拍张照片给妈妈看看"),
                                                   QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
    QZ_SocketWatchDo::packageWatchDo_Capture(mImei);
    whenUnreadAbove(before, kAttempts, [this] {
        mScreenshot(QStringLiteral("51-chat-snapshot.png"));
        mDone();
    });
}
