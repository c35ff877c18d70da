#pragma once

#include "QZ_LuvetraVoiceMode.h"
#include "QZ_NotificationCenter.h"

// "QZ_Voice_Notification" {"msg": value}, on which an open chat reloads. The values' spellings
// are the screens' own. A notice of a message that was just stored also names it ("imei",
// "voiceId"), so that a chat adds that one row instead of reading the whole conversation.
namespace QZ_VoiceNotification {
inline constexpr char kName[] = "QZ_Voice_Notification";
inline constexpr char kSendFailed[] = "sendMsgFailed";
inline constexpr char kSendFinished[] = "sendMsgFinshed";
inline constexpr char kReceiveFinished[] = "recievVoiceFinished";

inline constexpr char kImei[] = "imei";
inline constexpr char kVoiceId[] = "voiceId";

inline void post(const char *msg, const QZ_LuvetraVoiceMode &stored)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QString::fromLatin1(kName),
                                                             {{QStringLiteral("msg"), QString::fromLatin1(msg)},
                                                              {QString::fromLatin1(kImei), stored.mImei},
                                                              {QString::fromLatin1(kVoiceId), stored.mVoiceId}});
}

inline void post(const char *msg)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QString::fromLatin1(kName),
                                                             {{QStringLiteral("msg"), QString::fromLatin1(msg)}});
}
} // namespace QZ_VoiceNotification
