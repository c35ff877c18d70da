#pragma once

#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The latest-data commands: the latest report of every watch (Q_TLD, its reply R_Q_TLD and the
// server's TLD push) into the latest-data and settings caches with the low-battery, collision,
// taken-off, fence and arrival-mark alarms; the light query of all positions (Q_TLL); the locate
// trigger (SET_LOCATE_ACTION); the member notice push into the push-message table.
class QZ_SocketTLD : public QZ_SocketObject {
public:
    static constexpr int kLatestDataId = 8004;
    static constexpr int kLatestLocationsId = 8005;
    static constexpr int kLocateActionId = 8067;

    // The packers of 8005 and 8067 and the parsers of R_Q_TLD, TLD, R_Q_TLL and
    // P_TRACKER_NOTICE_TO_MEMBER.
    static void registerCommands(QZ_SocketCommandTable &table);

    // Q_TLD&<stamp>: the latest data of every watch.
    static QString packageQTLDData();
    // Q_TLD&<stamp>&{imei}: one watch's latest data, sent at once and also returned; nothing is
    // built or sent without an imei.
    static QString packageQTLDForImei(const QString &imei);
    // R_Q_TLD or TLD. 1 when a stored record carried WiFi networks, else 0.
    static int parseTLDPackage(const QString &payload);
    // The low-battery alarm: once when 20 % and once when 10 % is crossed downwards.
    static void judgeWatchTLDPower(int power, const QString &imei);
    // The settings of the status string; for the TLD push also the taken-off report.
    static void handleQTLSetData(const QString &status, const QString &imei, const QString &word);
    // The collision alarm of a TLD push.
    static void handleQTLHitData(const QString &hit, const QString &imei, const QString &word);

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

    // The decoders. A latest-data record carries its watches' reports as "reports", each
    // {imei, stored, st, hit, settings}: the stored record, the status and collision strings and
    // the setting groups to cache. A notice's record is its notification, with an empty para when
    // the push held no notice.
    static QZ_SocketDecoded decodeTLDPackage(const QString &payload);
    static QZ_SocketDecoded decodeTLLPackage(const QString &payload);
    static QZ_SocketDecoded decodePushMsgData(const QString &payload);
    // Caches and alarms on each report, then posts; 1 when a stored record carried WiFi networks.
    static int applyTLDPackage(const QVariantMap &record);
    // Stores the notices of the records in one transaction, then posts each new one in order.
    static QVariantList applyPushMsgData(const QList<QVariantMap> &records);
};
