#pragma once

#include "QZ_AccompanyDistance.h"
#include "QZ_BleCentral.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_PhonePositionRelay.h"
#include "QZ_Timer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

// One watch of the accompany table, under its Bluetooth name.
struct QZ_AccompanyEntry {
    QString md5Str;
    QString wearName;
    QString imei;
    int connectStatus = 0; // 0 off, 1 connecting, 2 connected
    int reconnect = 0;     // attempts since the state was last set to 0 or 2
    qint64 readyTime = 0;  // QZ_Clock msecs when the state was last set to 1; 0 until then
};

// Size: one class because connecting, reconnecting, the scan and the distance readings all follow the one
// table of watches and their link states, served by the one central; each step is a short handler.
// Accompany mode: the phone holds a Bluetooth LE link to each watch the guardian started it for,
// found by the watch's Bluetooth name, connects on sight, gives a connection 5 s, retries a lost
// link 20 times 5 s apart and says what happens (toasts, a weak alert at a loss, a strong one when
// it gives up). One continuous scan runs while some watch is connecting or connected; every step
// runs on the main loop. After each change of a watch's state it publishes QZ_AccompanyChanged.
// Every 30 s each linked watch's signal becomes a distance (five far readings in a row warn the
// guardian) and the phone's position stands in for the watch's (QZ_PhonePositionRelay).
class QZ_BlueToothEngine : public QObject, public QZ_BluetoothAccompany, public QZ_BleCentralDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kConnectTimeoutMsecs = 5000;
    static constexpr qint64 kReconnectEveryMsecs = 5000;
    static constexpr int kMostReconnects = 20;
    static constexpr qint64 kReadRssiEveryMsecs = 30000;

    // The shared engine, installed as the accompany port when it is made.
    static QZ_BlueToothEngine *shareQZBlueTooth();
    static void destroyShareQZBlueTooth();
    ~QZ_BlueToothEngine() override;

    // The watch cache's records: a record without an IMEI is ignored.
    void updateDeviceWithInfo(const QVariantMap &device);
    // 1 when started, 0 when refused (with its toast).
    int onConnectBTWithInfo(const QVariantMap &device) override;
    void offConnectBTWithInfo(const QVariantMap &device, bool needShowAlert);
    void offConnectBTWithInfo(const QVariantMap &device) { offConnectBTWithInfo(device, true); }
    int getConnectStatusByImei(const QString &imei) const;
    void postBlueNoitfication();
    // Logout: every watch's entry, scan and link forgotten.
    void resetScanData();

    // QZ_BluetoothAccompany
    void hangUpDistanceScan() override {}
    void activateDistanceScan() override;
    int getCurBlueToothInitState(const QString &imei) override { return getConnectStatusByImei(imei); }
    QVariantMap savedPhonePosition() override { return mRelay.savedPosition(); }
    void setMUpdateLocDelegate(QZ_BlueToothUpdateLocDelegate *delegate) override;

    // QZ_BleCentralDelegate
    void centralDidUpdateState(QZ_BleAdapterState state) override;
    void centralDidDiscover(const QZ_BleAdvertisement &advertisement) override;
    void centralDidConnect(QZ_BlePeripheral peripheral) override;
    void centralDidFailToConnect(QZ_BlePeripheral peripheral, const QString &error) override;
    void centralDidDisconnect(QZ_BlePeripheral peripheral, const QString &error) override;

    // The watch's entry, or nullptr.
    const QZ_AccompanyEntry *entryOf(const QString &name) const;
    const QZ_AccompanyDistance &distance() const { return mDistance; }

private:
    QZ_BlueToothEngine();

    // Every watch the cache stores is registered; a forgotten one's accompany mode ends without a
    // word; a logout forgets them all.
    void hearWatchCache();
    void offConnectBTWithImei(const QString &imei, bool needShowAlert);

    bool makeCentral();
    void updateOneDeviceWithConnectStatus(const QString &name, int state);
    void showConnectOutTime(const QString &imei);
    void tryToReconnect(QZ_BlePeripheral peripheral);
    void reconnectAfter(QZ_BlePeripheral peripheral, quint64 centralRun);
    void oneDeviceDisconnect(const QString &name);
    void withdrawRequests(const QString &name);
    bool hasRequestFor(const QString &name) const;
    void dropCentral();
    void updateScan();
    void toastAbout(const QString &name, const char *text);
    QString aboutWatch(const QString &name, const char *text, bool comma) const;
    // The signal timer runs while some watch is linked, from each new link on.
    void startReadRSSITimer();
    void readRSSITimerAction();
    QStringList linkedImeis() const;
    // Whether the advertisement comes from the linked watch of this entry (its name at the address
    // of its link).
    bool isFromLinkedWatch(const QZ_AccompanyEntry &entry, const QZ_BleAdvertisement &advertisement) const;

    QHash<QString, QZ_AccompanyEntry> mAllDeviceInfo;
    QList<QZ_BlePeripheral> mWillConnectArr;
    QList<QZ_BlePeripheral> mConnectedArr;
    // What the scan told of each peripheral of a watch: its name and its address.
    QHash<QZ_BlePeripheral, QZ_BleAdvertisement> mPeripherals;
    // A watch's peripheral once linked, by address, until it is stopped, not found again or the
    // user logs out.
    QHash<QString, QString> mLinkedAddress;
    std::unique_ptr<QZ_BleCentral> mCentral;
    std::unique_ptr<QZ_BleCentral> mRetiredCentral; // switched off during use, released on the next turn
    quint64 mCentralRun = 0; // a follow-up of an earlier central finds this changed
    QZ_AccompanyDistance mDistance;
    QZ_PhonePositionRelay mRelay;
    QZ_Timer mReadRSSITimer;
    qint64 mLastTickMsecs = 0;
};
