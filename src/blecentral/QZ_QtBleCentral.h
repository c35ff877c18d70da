#pragma once

#include "QZ_BleCentral.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QHash>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>
#include <memory>
#include <unordered_map>

// Size: one class because every call of the central interface maps onto the one QtBluetooth adapter and its
// links; each is a short adapter, and all reports share the one queued path.
// The phone's adapter through QtBluetooth. The adapter is checked first: without one (no adapter,
// or no BlueZ) the central is Unsupported with the reason and touches nothing else. Reports go
// out queued on the main loop, never inside a call.
class QZ_QtBleCentral : public QObject, public QZ_BleCentral {
    Q_OBJECT
public:
    QZ_QtBleCentral();
    ~QZ_QtBleCentral() override;

    void setDelegate(QZ_BleCentralDelegate *delegate) override { mDelegate = delegate; }
    QZ_BleAdapterState state() const override { return mState; }
    QString unsupportedReason() const override { return mUnsupportedReason; }
    void startScan() override;
    void stopScan() override;
    bool isScanning() const override;
    void connectPeripheral(QZ_BlePeripheral peripheral) override;
    void cancelPeripheralConnection(QZ_BlePeripheral peripheral) override;
    void discoverServices(QZ_BlePeripheral peripheral) override;
    void readValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic) override;
    void setNotifyValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                        bool enabled) override;
    void writeValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                    const QByteArray &value, QZ_BleWriteMode mode) override;

private:
    struct Link {
        QBluetoothDeviceInfo device;
        std::unique_ptr<QLowEnergyController> controller;
        QHash<QString, QLowEnergyService *> services; // owned by the controller's link
        bool connected = false;
    };

    void report(std::function<void(QZ_BleCentralDelegate *)> call);
    void setState(QZ_BleAdapterState state);
    void heard(const QBluetoothDeviceInfo &device);
    QZ_BlePeripheral handleOf(const QBluetoothDeviceInfo &device);
    Link *linkOf(QZ_BlePeripheral peripheral);
    void closeLink(QZ_BlePeripheral peripheral);
    void servicesFound(QZ_BlePeripheral peripheral);
    QLowEnergyService *serviceOf(QZ_BlePeripheral peripheral, const QString &service);
    void watchService(QZ_BlePeripheral peripheral, QLowEnergyService *service);

    QZ_BleCentralDelegate *mDelegate = nullptr;
    QZ_BleAdapterState mState = QZ_BleAdapterState::Unknown;
    QString mUnsupportedReason;
    std::unique_ptr<QBluetoothLocalDevice> mLocal;
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> mAgent;
    QHash<QString, QZ_BlePeripheral> mHandles; // address -> handle
    std::unordered_map<QZ_BlePeripheral, Link> mLinks;
};
