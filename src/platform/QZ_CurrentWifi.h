#pragma once

#include "QZ_PortSlot.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The WiFi network the phone is joined to: its name (the SSID's bytes read as UTF-8) and the
// access point's hardware address exactly as the system gives it ("AA:BB:CC:DD:EE:FF").
struct QZ_WifiNetwork {
    QString ssid;
    QString bssid;

    bool operator==(const QZ_WifiNetwork &other) const = default;
};

// Which WiFi network the phone is on now. The system's reader (NetworkManager) is installed at
// start-up, a scripted one in tests and the demo; with none installed there is no network. The
// answer arrives later on the main thread, and not at all when the context died first; no
// network, no service or no bus is std::nullopt.
class QZ_CurrentWifi : public QObject, public QZ_PortSlot<QZ_CurrentWifi> {
    Q_OBJECT
public:
    using Answer = std::function<void(const std::optional<QZ_WifiNetwork> &network)>;

    virtual void currentNetwork(QObject *context, Answer answer) = 0;

protected:
    using QObject::QObject;
};
