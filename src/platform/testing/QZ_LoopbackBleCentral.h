/*
 * Declares an in-process Bluetooth LE central that a QZ_LoopbackBleWorld makes and drives. Clients
 * use the QZ_BleCentral calls and get their answers through the delegate, while the world pushes
 * adapter, link and notification changes in through a separate group of methods. Peripherals go by
 * handle on the client's side and by address on the world's, with two tables joining them.
 */
#pragma once

#include "QZ_BleCentral.h"
#include "QZ_Timer.h"

#include <QHash>
#include <QObject>
#include <QSet>

class QZ_LoopbackBleWorld;

// A central of the loopback world: it scans on the world's tick, connects after the peripheral's
// delay once the peripheral is in reach, and reports everything later on QZ_Timing's time.
class QZ_LoopbackBleCentral : public QObject, public QZ_BleCentral {
    Q_OBJECT
public:
    explicit QZ_LoopbackBleCentral(QZ_LoopbackBleWorld *world);
    ~QZ_LoopbackBleCentral() override;

    void setDelegate(QZ_BleCentralDelegate *delegate) override { mDelegate = delegate; }
    QZ_BleAdapterState state() const override;
    QString unsupportedReason() const override;
    void startScan() override;
    void stopScan() override;
    bool isScanning() const override { return mScanning; }
    void connectPeripheral(QZ_BlePeripheral peripheral) override;
    void cancelPeripheralConnection(QZ_BlePeripheral peripheral) override;
    void discoverServices(QZ_BlePeripheral peripheral) override;
    void readValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic) override;
    void setNotifyValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                        bool enabled) override;
    void writeValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                    const QByteArray &value, QZ_BleWriteMode mode) override;

    // The world's side.
    void adapterChanged(QZ_BleAdapterState state);
    void linkDropped(const QString &address);
    void notified(const QString &address, const QString &service, const QString &characteristic, const QByteArray &value);
    bool isConnected(const QString &address) const;
    // True while waiting for reach as well as during the connect delay.
    bool hasRequest(const QString &address) const { return mRequests.contains(address); }

private:
    QZ_BlePeripheral handleOf(const QString &address);
    // An unknown handle gives an empty address, under which no link is ever recorded.
    QString addressOf(QZ_BlePeripheral peripheral) const { return mAddresses.value(peripheral); }
    void tick();
    void advertise();
    void startWaitingConnections();
    void later(std::function<void(QZ_BleCentralDelegate *)> report);
    static QString subscriptionKey(const QString &address, const QString &service, const QString &characteristic);

    // Not owned; null once the world is gone or its adapter became Unsupported.
    QZ_LoopbackBleWorld *mWorld;
    QZ_BleCentralDelegate *mDelegate = nullptr;
    QZ_Timer mTick;
    bool mScanning = false;
    QHash<QString, QZ_BlePeripheral> mHandles;
    QHash<QZ_BlePeripheral, QString> mAddresses;
    // address -> the request's number while outstanding (0: waiting for the peripheral to be in reach)
    QHash<QString, quint64> mRequests;
    // Starts at 1 because 0 in mRequests means waiting.
    quint64 mNextRequest = 1;
    // An address is in mRequests or in mLinks, not in both.
    QSet<QString> mLinks;
    // Keys from subscriptionKey, with service and characteristic in lower case.
    QSet<QString> mSubscriptions;
};
