#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "QZ_PortSlot.h"

// A peripheral as one central knows it: a small number, stable for its address while the central
// lives; 0 is no peripheral.
using QZ_BlePeripheral = quint32;

enum class QZ_BleAdapterState { Unknown, Unsupported, PoweredOff, PoweredOn };
enum class QZ_BleWriteMode { WithResponse, WithoutResponse };

// One advertisement heard by a scan.
struct QZ_BleAdvertisement {
    QZ_BlePeripheral peripheral = 0;
    QString name;       // empty when the peripheral advertises none
    QString address;
    int rssi = 0;       // dBm
    qint64 seenMsecs = 0; // QZ_Clock's milliseconds since the epoch
};

struct QZ_BleCharacteristicInfo {
    QString uuid;
    bool readable = false;
    bool writable = false;
    bool writableWithoutResponse = false;
    bool notifiable = false;
};

struct QZ_BleServiceInfo {
    QString uuid;
    QList<QZ_BleCharacteristicInfo> characteristics;
};

// What a central tells its one client, always later on the main loop, never inside the call that
// asked. error is empty on success.
class QZ_BleCentralDelegate {
public:
    virtual ~QZ_BleCentralDelegate() = default;

    virtual void centralDidUpdateState(QZ_BleAdapterState state) { Q_UNUSED(state) }
    virtual void centralDidDiscover(const QZ_BleAdvertisement &advertisement) { Q_UNUSED(advertisement) }
    virtual void centralDidConnect(QZ_BlePeripheral peripheral) { Q_UNUSED(peripheral) }
    virtual void centralDidFailToConnect(QZ_BlePeripheral peripheral, const QString &error)
    {
        Q_UNUSED(peripheral) Q_UNUSED(error)
    }
    // Also after the client cancelled the connection itself.
    virtual void centralDidDisconnect(QZ_BlePeripheral peripheral, const QString &error)
    {
        Q_UNUSED(peripheral) Q_UNUSED(error)
    }
    virtual void peripheralDidDiscoverServices(QZ_BlePeripheral peripheral, const QList<QZ_BleServiceInfo> &services,
                                               const QString &error)
    {
        Q_UNUSED(peripheral) Q_UNUSED(services) Q_UNUSED(error)
    }
    // A value read, or a notification of a characteristic the client subscribed to.
    virtual void peripheralDidUpdateValue(QZ_BlePeripheral peripheral, const QString &service,
                                          const QString &characteristic, const QByteArray &value, const QString &error)
    {
        Q_UNUSED(peripheral) Q_UNUSED(service) Q_UNUSED(characteristic) Q_UNUSED(value) Q_UNUSED(error)
    }
    virtual void peripheralDidUpdateNotificationState(QZ_BlePeripheral peripheral, const QString &service,
                                                      const QString &characteristic, bool notifying,
                                                      const QString &error)
    {
        Q_UNUSED(peripheral) Q_UNUSED(service) Q_UNUSED(characteristic) Q_UNUSED(notifying) Q_UNUSED(error)
    }
    // Only for writes with response.
    virtual void peripheralDidWriteValue(QZ_BlePeripheral peripheral, const QString &service,
                                         const QString &characteristic, const QString &error)
    {
        Q_UNUSED(peripheral) Q_UNUSED(service) Q_UNUSED(characteristic) Q_UNUSED(error)
    }
};

// A Bluetooth Low Energy central on the phone's adapter, for one client (the accompany engine, the
// firmware update, the story toy each make their own). All on the main thread. The first report
// after it is made is the adapter's state; with no adapter that state is Unsupported and
// unsupportedReason() says why.
class QZ_BleCentral {
public:
    virtual ~QZ_BleCentral() = default;

    // Not owned; nullptr stops the reports.
    virtual void setDelegate(QZ_BleCentralDelegate *delegate) = 0;
    virtual QZ_BleAdapterState state() const = 0;
    virtual QString unsupportedReason() const = 0;

    // A continuous scan for every peripheral that reports each advertisement, not only the first.
    virtual void startScan() = 0;
    virtual void stopScan() = 0;
    virtual bool isScanning() const = 0;

    // A request stays outstanding until it connects or fails; cancelling withdraws it, or drops the
    // link when it is up.
    virtual void connectPeripheral(QZ_BlePeripheral peripheral) = 0;
    virtual void cancelPeripheralConnection(QZ_BlePeripheral peripheral) = 0;

    // On a connected peripheral; services and characteristics are named by their UUIDs.
    virtual void discoverServices(QZ_BlePeripheral peripheral) = 0;
    virtual void readValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic) = 0;
    virtual void setNotifyValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                                bool enabled) = 0;
    virtual void writeValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                            const QByteArray &value, QZ_BleWriteMode mode) = 0;
};

// Where centrals come from: the adapter's (QtBluetooth, loaded with the first central) in the
// application, a scripted world in tests and the demo. With none installed nobody has a central.
class QZ_BleCentralSource : public QZ_PortSlot<QZ_BleCentralSource> {
public:
    virtual ~QZ_BleCentralSource() = default;
    virtual std::unique_ptr<QZ_BleCentral> makeCentral() = 0;
};
