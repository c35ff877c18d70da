#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Silent periods (daily mute ranges), their weekly form (forbid ranges) and the watch's alarm
// clocks. Both forms of silent period share the per-watch silent-range cache; alarms are not cached.
// None of the notifications of this class carries an id.
class QZ_SocketSilentTime {
public:
    static constexpr int kSetSilentTimeId = 8044;
    static constexpr int kQuerySilentTimeId = 8045;
    static constexpr int kAlarmQueryEcho = 8106; // stands in for the stamp when no imei is given

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kQuerySilentTimeWord{"R_Q_MUTE_RANGE"};
    static constexpr QZ_ReplyWord kSilentTimePushWord{"P_MUTE_RANGE"};
    static constexpr QZ_ReplyWord kSetSilentTimeWord{"R_S_MUTE_RANGE"};
    static constexpr QZ_ReplyWord kSetForbidRangeWord{"R_S_FORBID_RANGE"};
    static constexpr QZ_ReplyWord kQueryForbidRangeWord{"R_Q_FORBID_RANGE"};
    static constexpr QZ_ReplyWord kForbidRangePushWord{"P_FORBID_RANGE"};
    static constexpr QZ_ReplyWord kQueryAlarmWord{"R_Q_ALARM_RING"};
    static constexpr QZ_ReplyWord kSetAlarmWord{"R_S_ALARM_RING"};
    static constexpr QZ_ReplyWord kAlarmPushWord{"P_ALARM_RING"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Routed by request id: the payload text, empty when the record cannot be sent.
    static QString packageQuerySilentTime(const QVariantMap &record);
    static QString packageSetSilentTime(const QVariantMap &record);
    // Sending packers: true when the request left.
    static bool packageNewQuerySilentRange(const QString &imei);
    static bool packageNewSetSilentRange(const QVariantMap &ranges);
    static bool packageQueryWatchAlarm(const QString &imei);
    static bool packageSetWatchAlarmWithImei(const QVariantList &alarms, const QString &imei);

    // Each parser decodes then applies, and returns the userInfo it posted (empty when it posted
    // nothing).
    static QVariantMap parseQuerySilentTime(const QString &payload);
    static QVariantMap parseSetSilentTime(const QString &payload);
    static QVariantMap parseNewQuerySilentRange(const QString &payload);
    static QVariantMap parseNewPushSilentRange(const QString &payload);
    static QVariantMap parseNewSetSilentRange(const QString &payload);
    static QVariantMap parseQueryWatchAlarm(const QString &payload);
    static QVariantMap parsePushWatchAlarm(const QString &payload);
    static QVariantMap parseSetWatchAlarm(const QString &payload);

    // The decoders. A range-list record carries the first period list as "silentRanges" {imei, mrs}
    // for the cache.
    static QZ_SocketDecoded decodeQuerySilentTime(const QString &payload);
    static QZ_SocketDecoded decodeSetReply(const QString &payload);
    static QZ_SocketDecoded decodeAlarmSetReply(const QString &payload);
    static QZ_SocketDecoded decodeQueryWatchAlarm(const QString &payload);
    static QZ_SocketDecoded decodeNewQuerySilentRange(const QString &payload);
    static QZ_SocketDecoded decodeNewPushSilentRange(const QString &payload);
    static QZ_SocketDecoded decodePushWatchAlarm(const QString &payload);
    // Caches the record's silent ranges, then shows and posts.
    static QVariantMap applySilentRanges(const QVariantMap &record);

private:
    enum class Body { None, SuccessMsg, AlarmList, RangeList };
    static QZ_SocketDecoded decodeReply(const QString &payload, Body body);
};
