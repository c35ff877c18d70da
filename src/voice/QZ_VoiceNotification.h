#pragma once

#include "QZ_NotificationCenter.h"

// "QZ_Voice_Notification" {"msg": value}, on which an open chat reloads. The values' spellings
// are the screens' own.
namespace QZ_VoiceNotification {
inline constexpr char kName[] = "QZ_Voice_Notification";
inline constexpr char kSendFailed[] = "sendMsgFailed";
inline constexpr char kSendFinished[] = "sendMsgFinshed";
inline constexpr char kReceiveFinished[] = "recievVoiceFinished";

inline void post(const char *msg)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QString::fromLatin1(kName),
                                                             {{QStringLiteral("msg"), QString::fromLatin1(msg)}});
}
} // namespace QZ_VoiceNotification
