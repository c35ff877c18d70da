#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// What a bound watch is and how it is: its model, versions, online state and family numbers
// (Q_TRACKER_INFO), and the pushes that it changed its SIM card (TRACKER_CHANGED_SIM, which asks
// for the wearer list again) or shut down (P_TSTP, an alert naming the watch).
class QZ_SocketTrackerInfo : public QZ_SocketObject {
public:
    static constexpr QZ_ReplyWord kTrackerInfoWord{"R_Q_TRACKER_INFO"};
    static constexpr QZ_ReplyWord kSimChangedPushWord{"TRACKER_CHANGED_SIM"};
    static constexpr QZ_ReplyWord kShutDownPushWord{"P_TSTP"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // true when the request left.
    static bool packageQueryTrackInfo(const QString &imei);
    static bool parseQueryTrackInfoData(const QString &payload);
    static void parsePushTrackerChangeSim(const QString &payload);
    static void parsePushTrackerShutDown(const QString &payload);

    static QZ_SocketDecoded decodeQueryTrackInfoData(const QString &payload);
    static bool applyQueryTrackInfoData(const QVariantMap &record);
    static QZ_SocketDecoded decodePushTrackerChangeSim(const QString &payload);
    static void applyPushTrackerChangeSim(const QVariantMap &record);
    static QZ_SocketDecoded decodePushTrackerShutDown(const QString &payload);
    static void applyPushTrackerShutDown(const QVariantMap &record);
};
