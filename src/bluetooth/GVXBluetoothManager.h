#pragma once

#include "QZ_BleCentral.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

// The firmware update's own Bluetooth central: a central of the phone's adapter (from the
// installed central source) under short names, its ten events as signals in the order the central
// reports them. It remembers only what cleanup() needs: which peripherals are connected, their
// services and which characteristics notify.
class GVXBluetoothManager : public QObject, private QZ_BleCentralDelegate {
    Q_OBJECT
public:
    explicit GVXBluetoothManager(QObject *parent = nullptr);
    ~GVXBluetoothManager() override;

    // Without a central source nothing is heard and every operation does nothing.
    bool hasCentral() const { return bool(mCentral); }
    QZ_BleAdapterState state() const;

    // Every peripheral, each of its advertisements.
    void scanUUID();
    void stopScan();
    void connectPeripheral(QZ_BlePeripheral peripheral);
    // 0: nothing.
    void disConnect(QZ_BlePeripheral peripheral);
    void discoverServices(QZ_BlePeripheral peripheral);
    void readValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic);
    void setNotifyValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic, bool enabled);
    void writeChar(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                   const QByteArray &data, QZ_BleWriteMode mode = QZ_BleWriteMode::WithResponse);
    // On a connected peripheral: switches off the first notifying characteristic of this UUID and
    // keeps the link, or, with none, drops the link.
    void cleanup(QZ_BlePeripheral peripheral, const QString &readUuid);

signals:
    void didUpdateCentralManagerState(QZ_BleAdapterState state);
    void didDiscoverPeripheral(const QZ_BleAdvertisement &advertisement);
    void didConnectPeripheral(QZ_BlePeripheral peripheral);
    void didFailToConnectPeripheral(QZ_BlePeripheral peripheral, const QString &error);
    void didDisconnectPeripheral(QZ_BlePeripheral peripheral, const QString &error);
    void didDiscoverServices(QZ_BlePeripheral peripheral, const QList<QZ_BleServiceInfo> &services, const QString &error);
    void didDiscoverCharacteristicsForService(QZ_BlePeripheral peripheral, const QZ_BleServiceInfo &service,
                                              const QString &error);
    void didUpdateNotificationStateForCharacteristic(QZ_BlePeripheral peripheral, const QString &service,
                                                     const QString &characteristic, bool notifying, const QString &error);
    void didUpdateValueForCharacteristic(QZ_BlePeripheral peripheral, const QString &service,
                                         const QString &characteristic, const QByteArray &value, const QString &error);
    void didWriteValueForCharacteristic(QZ_BlePeripheral peripheral, const QString &service,
                                        const QString &characteristic, const QString &error);

private:
    void centralDidUpdateState(QZ_BleAdapterState state) override;
    void centralDidDiscover(const QZ_BleAdvertisement &advertisement) override;
    void centralDidConnect(QZ_BlePeripheral peripheral) override;
    void centralDidFailToConnect(QZ_BlePeripheral peripheral, const QString &error) override;
    void centralDidDisconnect(QZ_BlePeripheral peripheral, const QString &error) override;
    void peripheralDidDiscoverServices(QZ_BlePeripheral peripheral, const QList<QZ_BleServiceInfo> &services,
                                       const QString &error) override;
    void peripheralDidUpdateValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                                  const QByteArray &value, const QString &error) override;
    void peripheralDidUpdateNotificationState(QZ_BlePeripheral peripheral, const QString &service,
                                              const QString &characteristic, bool notifying,
                                              const QString &error) override;
    void peripheralDidWriteValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                                 const QString &error) override;
    static QString notifyKey(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic);

    std::unique_ptr<QZ_BleCentral> mCentral;
    QSet<QZ_BlePeripheral> mConnected;
    QHash<QZ_BlePeripheral, QList<QZ_BleServiceInfo>> mServices;
    QSet<QString> mNotifying;
};
