#pragma once

#include "BTFrameScanner.h"
#include "QZ_BleCentral.h"
#include "QZ_Timer.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class BTLECentralManagerDelegate;

// Size: one class because the toy's link has one state that scanning, connecting, the data service, the sound
// route and the link's own dialogs all read and change; each of the central's callbacks is a few lines.
// The one Bluetooth LE link to the story toy: it finds the toy by its advertised name, connects,
// subscribes to its data service, turns the notified bytes into messages for its one delegate,
// writes commands, and follows whether the phone's sound goes to the toy. Every state change is
// reported to the delegate and posted as "BTLE_State_Did_Change"; the link shows its own dialogs
// (BTLinkPresenter) and toasts. All delays are timers of the link: none outlives it.
class BTLECentralManager : public QObject, private QZ_BleCentralDelegate {
    Q_OBJECT
public:
    enum State : qint64 {
        Initial = 0,
        Unsupported = 1,
        ConnectRequested = 2,
        BluetoothOff = 3,
        Scanning = 4,
        AudioNotRemembered = 5,
        BleConnected = 6,
        AudioElsewhere = 7,
        Connected = 8,
        MacReceived = 9,
        Disconnected = 10,
        ScanTimedOut = 11,
        ConnectFailed = 12,
        DiscoveryFailed = 13,
    };

    static inline const QString kStateNotification = QStringLiteral("BTLE_State_Did_Change");
    static inline const QString kDataService = QStringLiteral("49535343-fe7d-4ae5-8fa9-9fafd205e455");
    static inline const QString kNotifyCharacteristic = QStringLiteral("49535343-1e4d-4bd9-ba61-23c647249616");
    static inline const QString kWriteCharacteristic = QStringLiteral("49535343-8841-43f4-a8d4-ecbe34729bb3");
    static inline const QString kDeviceListFile = QStringLiteral("machinelinklist_online.txt");
    static constexpr int kWeakestRssi = -90;
    static constexpr int kStrongestRssi = -15;
    static constexpr qint64 kTimeoutMsecs = 30000;
    static constexpr qint64 kRouteCheckMsecs = 4000;
    static constexpr int kRouteChecks = 6;
    static constexpr qint64 kReconnectPauseMsecs = 3000;
    static constexpr qint64 kWaitingDelayMsecs = 500;

    // The application's link on the installed central source, made on first use.
    static BTLECentralManager *shared();
    static bool isInstanceInitialized();

    // A link on the given central (none: Bluetooth LE is unsupported).
    explicit BTLECentralManager(std::unique_ptr<QZ_BleCentral> central, QObject *parent = nullptr);
    ~BTLECentralManager() override;

    void startConnectBT() { startConnectBTWithWaitingFlg(true); }
    void startConnectBTWithWaitingFlg(bool showWaiting);
    void stopConnectBT() { stopConnectBTWithAsk(false); }
    void stopConnectBTWithAsk(bool ask);
    // False while no write characteristic is known.
    bool sendProtocol(const BaseProtocol &message);

    bool isConnectBT() const { return mState == AudioElsewhere || mState == Connected; }
    bool isConnectBTCanPlay() const { return mState == Connected; }
    bool isConnectBTFailed() const { return mState == ConnectFailed || mState == DiscoveryFailed; }
    bool isBTConnecting() const
    {
        return mState == ConnectRequested || mState == Scanning || mState == BleConnected;
    }
    bool isBLEConn() const { return mState == BleConnected || mState == Connected; }
    qint64 getBLEState() const { return mState; }
    // The central's own state: 0 unknown, 2 unsupported, 4 powered off, 5 powered on.
    int blueToothState() const;

    // Whether the sound goes to a toy (an output named as one).
    bool isA2DPConn();
    // Whether the sound goes to any Bluetooth speaker.
    bool isNormalA2DPConn() const;
    void saveA2DPState(bool connected);

    void showCBTOff();
    void showWaitingWithFlg(bool showWaiting);
    void showWaiting();
    void removeWaiting();
    void showA2dpOffDialog();
    void showSuccessView();
    void showDisConnView();
    void showDontSupportView();

    // The accepted device names of the downloaded list; empty while there is none.
    QStringList getKpMachineNames();
    QString btMac() const { return mBtMac; }
    QString btName() const { return mBtName; }
    BTLECentralManagerDelegate *functionDelegate() const { return mDelegate; }
    // Not owned; the delegate clears itself before it goes.
    void setFunctionDelegate(BTLECentralManagerDelegate *delegate) { mDelegate = delegate; }
    // Opens the toy's shop page, titled (or "vaz"): the stored sale address, else the
    // deployment's shop page; nothing without either.
    void gotoSale(const QString &title);

private:
    // QZ_BleCentralDelegate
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

    // The connect step of a start; named apart from QObject::connect.
    qint64 connectBT();
    void scan();
    void updateState(qint64 state);
    void reportState(qint64 state);
    void dispatch(std::unique_ptr<BaseProtocol> message);
    void startCheckTime();
    void getA2DPState(int attempt);
    void connTimeOut();
    void cleanup();
    void disConnect();
    bool doorOpen() const;
    bool isToyName(const QString &name);
    void logAdvertisement(const QZ_BleAdvertisement &advertisement);

    std::unique_ptr<QZ_BleCentral> mCentral;
    BTLECentralManagerDelegate *mDelegate = nullptr;
    qint64 mState = Initial;
    bool mNeedShowWaiting = false;
    bool mWaitingShown = false;
    int mTrySize = 0;
    qint64 mIntervalMsecs = 0; // the last user disconnect, QZ_Clock's milliseconds; 0 before
    QString mBtMac;
    QString mBtName;
    QZ_BlePeripheral mDiscoveredPeripheral = 0;
    bool mPeripheralConnected = false;
    // A link the user ended whose end is not reported yet: its report belongs to that link alone,
    // never to an attempt started since.
    QZ_BlePeripheral mCancelledPeripheral = 0;
    bool mHasWriteCharacteristic = false;
    BTFrameScanner mBuffer;
    std::optional<QStringList> mMachineNames;
    qint64 mLastScanLogMsecs = 0;
    int mUnloggedAdvertisements = 0;
    QZ_Timer mTimeout;
    QZ_Timer mDelayedScan;
    QZ_Timer mDelayedWaiting;
    QZ_Timer mRouteCheck;
};
