#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Size: large because it speaks some ten small words, each a packer, a decoder and an applier of a few lines;
// its only state is the phone's record of the games, and only the game words touch it.
// Tracker settings and actions: factory reset, the motion games (with the phone's own record of
// each watch's game state), date and time, 12/24-hour clock, automatic power on and off, and the
// phone's position uploaded as the watch's latest location.
class QZ_SocketSetTracker {
public:
    static constexpr int kSetDateTimeId = 8046;
    static constexpr int kResetWatchId = 8047;
    static constexpr int kSetGameId = 8068;
    static constexpr int kTimeModeId = 8099;
    static constexpr int kQueryAutoPowerId = 8113;
    static constexpr int kSaveAutoPowerId = 8114;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kResetWatchWord{"R_RESET_TRACKER"};
    static constexpr QZ_ReplyWord kSetGameWord{"R_SET_GAME"};
    static constexpr QZ_ReplyWord kGameStatusPushWord{"SEND_GAME_STATUS"};
    static constexpr QZ_ReplyWord kSetDateTimeWord{"R_S_DATETIME"};
    static constexpr QZ_ReplyWord kTimeModeWord{"R_SET_TIME_MODE"};
    static constexpr QZ_ReplyWord kTimeModePushWord{"P_TM"};
    static constexpr QZ_ReplyWord kAutoPowerPushWord{"P_AUTO_POWER"};
    static constexpr QZ_ReplyWord kQueryAutoPowerWord{"R_MQ_AUTO_POWER"};
    static constexpr QZ_ReplyWord kSaveAutoPowerWord{"R_S_AUTO_POWER"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Routed by request id: the payload text, empty when the record cannot be sent.
    static QString packageResetWatch(const QVariantMap &record);
    static QString packageSetGameStatus(const QVariantMap &record);
    // The watch is told the time in its own zone, UTC+8: para.time (the phone's local time,
    // "yyyyMMddHHmmss") or, without it, the phone's current time, converted to UTC+8.
    static QString packetSetDataTime(const QVariantMap &record);

    // Sending packers: true when the request left.
    static bool packageSetGameStatusWithHandWithSwhWithImei(int game, int hand, bool on, const QString &imei);
    static bool packageSetDateTimeModeWith24TimeMode(const QString &imei, bool twentyFourHours);
    static bool queryAutoPowerSetting(const QString &imei);
    static bool saveAutoPowerSetting(const QVariantMap &autoPower);
    // Sends the phone's position unless the watch's own latest location is a GPS fix.
    static bool packetAgeUpdateTrackerLatestLocationWithImeiWithLatWithLon(const QString &imei, double lat, double lon);

    // Each parser decodes then applies, and returns the userInfo it posted (empty when it posted
    // nothing).
    static QVariantMap parseResetWatch(const QString &payload);
    static QVariantMap parseSetGameStatus(const QString &payload);
    static bool parsePushGameStatus(const QString &payload);
    static QVariantMap parseSetDataTime(const QString &payload);
    static QVariantMap parseSetDateTimeMode(const QString &payload);
    static QVariantMap parsePushDateTimeMode(const QString &payload);
    static QVariantMap parseQueryAutoPowerSetting(const QString &payload);
    static QVariantMap parseSaveAutoPowserSetting(const QString &payload);

    // The decoders. A confirmed game carries "gameStatus" for the phone's record; the clock-mode
    // words carry their watches' "hourTime24" settings.
    static QZ_SocketDecoded decodeResetWatch(const QString &payload);
    static QZ_SocketDecoded decodeSetGameStatus(const QString &payload);
    static QZ_SocketDecoded decodePushGameStatus(const QString &payload);
    static QZ_SocketDecoded decodeSetDataTime(const QString &payload);
    static QZ_SocketDecoded decodeSetDateTimeMode(const QString &payload);
    static QZ_SocketDecoded decodePushDateTimeMode(const QString &payload);
    static QZ_SocketDecoded decodeQueryAutoPowerSetting(const QString &payload);
    static QZ_SocketDecoded decodeSaveAutoPowserSetting(const QString &payload);
    static QVariantMap applySetGameStatus(const QVariantMap &record);
    static bool applyPushGameStatus(const QVariantMap &record);

    // The phone's record of each watch's games (preference "qz_gamestatus"); only confirmed
    // records are stored, each with the moment it was stored as "date".
    static bool updateLocalGameStatusWithNetStatus(const QVariantMap &game, bool confirmed);
    static QVariantMap getLocalGameStatus(const QString &imei);
};
