/*
 * Builds a tour that waits for messages from the first bound watch, then sends it a text and a
 * capture request and waits for the unread count to rise. One shared Chat carries the watch's ids
 * and the count from step to step. takeFirstWatch has to run before a step that reads unread(),
 * which asks by those ids.
 */
#include "QZ_VoiceChatDemo.h"

#include "QZ_Clock.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_VoiceManagerment.h"

#include <memory>

namespace {
constexpr int kVoiceChatAttempts = 80; // 20 s: the watch speaks up a few seconds after the login
constexpr int kVoiceChatPaintMsecs = 400;

struct Chat {
    QString imei;
    QString wearId;
    int unreadBefore = 0;

    // With no device in the list it returns false and leaves both ids empty, so the require step's
    // check does not hold.
    bool takeFirstWatch()
    {
        const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
        if (devices.isEmpty())
            return false;
        imei = devices.first().toMap().value(QZ_SocketKeys::kImei).toString();
        wearId = devices.first().toMap().value(QZ_SocketKeys::kWearID).toString();
        return true;
    }
    int unread() const { return QZ_VoiceManagerment::shareInstance()->getUnreadMsgCount(imei, wearId); }
};
} // namespace

QZ_DemoTour QZ_VoiceChatDemo::tour(const QZ_DemoStage &)
{
    // The lambdas share ownership, so the state outlives this call.
    const auto chat = std::make_shared<Chat>();
    // The toasts of the arriving messages are what the shots show.
    return QZ_DemoTour(QStringLiteral("voice chat"))
        .settle(kVoiceChatPaintMsecs)
        .require(QStringLiteral("a bound watch"), [chat] { return chat->takeFirstWatch(); })
        .waitFor(QStringLiteral("the watch's first messages"), [chat] { return chat->unread() > 0; }, kVoiceChatAttempts)
        .shootWithToast(QStringLiteral("50-chat-received.png"))
        .act(QStringLiteral("the guardian asks the watch for a snapshot"),
             [chat] {
                 // Counted before the text and the request go out: with 2 unread here, the last
                 // wait needs 3 or more.
                 chat->unreadBefore = chat->unread();
                 QZ_VoiceManagerment::shareInstance()->sendText(chat->imei, QZ_Demo::guardianText(QStringLiteral("拍张照片给妈妈看看"), QStringLiteral("Take a photo for Mum")),
                                                                QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
                 QZ_SocketWatchDo::packageWatchDo_Capture(chat->imei);
             })
        .waitFor(QStringLiteral("the snapshot"), [chat] { return chat->unread() > chat->unreadBefore; }, kVoiceChatAttempts)
        .shootWithToast(QStringLiteral("51-chat-snapshot.png"));
}
