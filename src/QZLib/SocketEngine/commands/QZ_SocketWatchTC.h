#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// A watch's work mode: locate mode, upload interval and sleep period, in the plain form and in the
// weekly form of newer models (with continuous-upload ranges). Query replies and pushes also fill
// the settings cache ("locMode", "locInterval", "sleepPeriod").
class QZ_SocketWatchTC {
public:
    static constexpr int kSetWorkModeId = 8061;
    static constexpr int kQueryWorkModeId = 8062;
    static constexpr int kQueryWeeklyId = 8102;   // also the bare token of a query for every watch
    static constexpr int kSetWeeklyId = 8103;
    static constexpr int kFullDayEcho = 8104;     // the full-day continuous-locating request; its reply is dropped

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kQueryWorkModeWord{"R_Q_WORK_MODE"};
    static constexpr QZ_ReplyWord kWorkModePushWord{"P_WORK_MODE"};
    static constexpr QZ_ReplyWord kSetWorkModeWord{"R_S_WORK_MODE"};
    static constexpr QZ_ReplyWord kQueryWeeklyWord{"R_Q_WORK_MODE_HV"};
    static constexpr QZ_ReplyWord kWeeklyPushWord{"P_WORK_MODE_HV"};
    static constexpr QZ_ReplyWord kSetWeeklyWord{"R_S_WORK_MODE_HV"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Sending packers: true when the request left.
    static bool packageQueryWorkmodeData(const QString &imei);
    static bool packageSetWorkmodeData(const QVariantMap &workMode);
    static bool packageNewQueryWorkMode(const QString &imei);
    static bool packageNewSetQueryWorkMode(const QVariantMap &workMode);
    // false when the watch's model has no weekly form (or the request could not leave).
    static bool packageSetFullTimeContinueLoc(const QString &imei);

    // Each parser decodes then applies, and returns the userInfo it posted (empty when it posted
    // nothing).
    static QVariantMap parseQueryWorkmodeResponse(const QString &payload);
    static QVariantMap parseSetWorkmodeResponse(const QString &payload);
    static QVariantMap parseNewQueryWorkMode(const QString &payload);
    static QVariantMap parseNewSetQueryWorkMode(const QString &payload);

    // The decoders; query replies and pushes carry their watches' settings for the cache.
    static QZ_SocketDecoded decodeQueryWorkmodeResponse(const QString &payload);
    static QZ_SocketDecoded decodeSetWorkmodeResponse(const QString &payload);
    static QZ_SocketDecoded decodeNewQueryWorkMode(const QString &payload);
    static QZ_SocketDecoded decodeNewSetQueryWorkMode(const QString &payload);

    // The interval as the watch takes it: more than 1800 means minutes were meant in seconds, so
    // it is divided by 60 (600 -> 600, 1800 -> 1800, 3600 -> 60).
    static qint64 wireInterval(const QVariant &interval);

private:
    static QZ_SocketDecoded decodeQuery(const QString &payload, bool weekly);
    static QZ_SocketDecoded decodeSet(const QString &payload, bool weekly);
    static void addWorkModeSettings(QVariantMap &record, const QVariantList &workModes);
};
