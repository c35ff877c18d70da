#pragma once

#include "QZ_CurrentWifi.h"

#include <QDBusConnection>
#include <QStringList>

class QDBusMessage;

// The current WiFi network from NetworkManager over D-Bus: its devices in its own order, the
// first WiFi device with an active access point, and that access point's "Ssid" and "HwAddress".
// Every call is asynchronous and bounded in time; a bus, service or device that does not answer,
// or answers something else, counts as no network.
class QZ_NetworkManagerWifi : public QZ_CurrentWifi {
    Q_OBJECT
public:
    static constexpr const char *kService = "org.freedesktop.NetworkManager";
    static constexpr const char *kPath = "/org/freedesktop/NetworkManager";
    static constexpr uint kWifiDeviceType = 2; // NM_DEVICE_TYPE_WIFI
    static constexpr int kCallTimeoutMsecs = 3000;
    static constexpr int kMaxDevices = 32;    // a peer listing more is read no further
    static constexpr int kMaxSsidBytes = 32;  // 802.11 allows no longer name
    static constexpr int kMaxAddressChars = 64;

    // The system bus unless another connection is given (tests use a private bus).
    explicit QZ_NetworkManagerWifi(QObject *parent = nullptr);
    QZ_NetworkManagerWifi(const QDBusConnection &bus, QObject *parent = nullptr);

    void currentNetwork(QObject *context, Answer answer) override;

private:
    struct Query;
    void askDevice(const std::shared_ptr<Query> &query);
    void askAccessPoint(const std::shared_ptr<Query> &query, const QString &accessPoint);
    void call(const QDBusMessage &message, std::function<void(const QDBusMessage &reply)> then);
    static void deliver(const std::shared_ptr<Query> &query, const std::optional<QZ_WifiNetwork> &network);

    QDBusConnection mBus;
    bool mSystemBus = false; // joined at the first question, not at start-up
};
