#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariantMap>

class QZ_SocketCommandTable;
class QZ_SocketRequestImeis;

// WiFi location correction: the networks a watch last saw, and the corrected position sent with
// them so the server relearns where they are.
class QZ_SocketModifyWiFi : public QZ_SocketObject {
public:
    static constexpr int kGetWifiId = 8056;
    static constexpr int kModifyId = 8058;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kGetWifiWord{"R_G_TRACKER_WIFI"};
    static constexpr QZ_ReplyWord kModifyWord{"R_U_WIFI_LOCATION"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Sends G_TRACKER_WIFI itself.
    static void packageGetTrackerWifi(const QVariantMap &record);
    static QString packetModifyWifiLocation(const QVariantMap &record);
    static void parseGetTrackerWifi(const QString &payload);
    static void parseModifyWifiLocation(const QString &payload);
    // The networks; the record carries the echoed stamp as "echo" for the applier, which names the
    // watch that was asked.
    static QZ_SocketDecoded decodeGetTrackerWifi(const QString &payload);
    static void applyGetTrackerWifi(const QVariantMap &record);
    static QZ_SocketDecoded decodeModifyWifiLocation(const QString &payload);

    // The watches of the WiFi-list requests still waiting for their reply.
    static QZ_SocketRequestImeis &pendingRequests();
};
