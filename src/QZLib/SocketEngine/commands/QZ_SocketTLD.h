#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class QZ_LatestReportListeners;
class QZ_SocketCommandTable;

// The latest-data commands: the latest report of every watch (Q_TLD, its reply R_Q_TLD and the
// server's TLD push) into the latest-data cache, then to the listeners of each report (the
// low-battery, strap-drop, collision, fence and arrival-mark alarms, the settings caches); the
// light query of all positions (Q_TLL); the locate trigger (SET_LOCATE_ACTION); the member notice
// push into the push-message table.
class QZ_SocketTLD : public QZ_SocketObject {
public:
    static constexpr int kLatestDataId = 8004;
    static constexpr int kLatestLocationsId = 8005;
    static constexpr int kLocateActionId = 8067;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kLatestDataWord{"R_Q_TLD"};
    static constexpr QZ_ReplyWord kLatestDataPushWord{"TLD"};
    static constexpr QZ_ReplyWord kLatestLocationsWord{"R_Q_TLL"};
    static constexpr QZ_ReplyWord kNoticePushWord{"P_TRACKER_NOTICE_TO_MEMBER"};

    // The packers of 8005 and 8067 and the parsers of R_Q_TLD, TLD, R_Q_TLL and
    // P_TRACKER_NOTICE_TO_MEMBER, and the listeners of the reports they bring.
    static void registerCommands(QZ_SocketCommandTable &table);
    // The alarms and settings that act on every report, each at its stage.
    static void registerListeners(QZ_LatestReportListeners &listeners);

    // Q_TLD&<stamp>: the latest data of every watch.
    static QString packageQTLDData();
    // Q_TLD&<stamp>&{imei}: one watch's latest data, sent at once and also returned; nothing is
    // built or sent without an imei.
    static QString packageQTLDForImei(const QString &imei);
    // R_Q_TLD or TLD. 1 when a stored record carried WiFi networks, else 0.
    static int parseTLDPackage(const QString &payload);

    // Q_TLL&<stamp>: the latest positions of all watches.
    static QString packageGetALlNewestLoc();
    static void parseTLLPackage(const QString &payload);

    // SET_LOCATE_ACTION&<stamp>&<para with mapType "4">.
    static QString packageSetLocationAction(const QVariantMap &record);

    // P_TRACKER_NOTICE_TO_MEMBER&<notice>: kept in the push-message table and posted. The posted
    // userInfo {cmd, para: notice}, or an empty record when there was no notice (or a repeat).
    static QVariantMap parsePushMsgData(const QString &payload);
    // The notices of one read: stored in one transaction, then each new one posted in order.
    // Returns the posted userInfos.
    static QVariantList parsePushMsgDataBatch(const QStringList &payloads);

    // The decoders. A latest-data reading carries its watches' reports beside the record, a
    // QList<QZ_LatestReport> read once for the cache and every listener. A notice's record is its
    // notification, with an empty para when the push held no notice.
    static QZ_SocketDecoded decodeTLDPackage(const QString &payload);
    static QZ_SocketDecoded decodeTLLPackage(const QString &payload);
    static QZ_SocketDecoded decodePushMsgData(const QString &payload);
    // Stores each report in the cache (the stages before storage hear it there) and hands it to
    // the stages after, then posts, the reports going on typed to the word's subscribers; 1 when a
    // stored record carried WiFi networks.
    static int applyTLDPackage(const QZ_SocketDecoded &decoded);
    // Stores the notices of the records in one transaction, then posts each new one in order.
    static QVariantList applyPushMsgData(const QList<QVariantMap> &records);
};
