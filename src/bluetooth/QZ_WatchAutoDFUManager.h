#pragma once

#include "QZ_BleCentral.h"
#include "QZ_Timer.h"
#include "QZ_WatchUpgradeManager.h"

#include <QObject>

#include <memory>

class GVXBluetoothManager;
class QZ_LegacyDfuClient;
struct QZ_DfuStep;

// Size: one class because both runs and the version query go through the one central and its callbacks; the
// reboot, the search for the boot loader and the DFU exchange are steps of the one upgrade.
// The one firmware-update engine: loads a new image into a watch over Bluetooth in two runs. The
// first finds the watch under its Bluetooth name and writes the reboot command to its UART
// service; the watch restarts into its boot loader ("DfuTarg", at its own address or the next),
// and 3 s after its last "restart" reply the guardian is asked to switch Bluetooth off and on and
// press start again. The second run finds that boot loader and sends the image by legacy DFU; the
// link's drop after Activate and Reset is the success. Also answers a version query over UART.
class QZ_WatchAutoDFUManager : public QObject, public QZ_WatchUpgradeManager {
    Q_OBJECT
public:
    enum State {
        Idle = 1002,
        VersionLooking = 1003,
        VersionConnected = 1004,
        UpgradeLooking = 1005,
        WithApplication = 1006,
        WithBootLoader = 1007,
    };
    static constexpr qint64 kScanMsecs = 10000;
    static constexpr qint64 kFeedbackMsecs = 3000;
    // How long a watch or boot loader, once seen, may take to link, to show its services or to
    // answer before the run ends.
    static constexpr qint64 kStepMsecs = 10000;
    static inline const QString kUartService = QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
    static inline const QString kUartRx = QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E");
    static inline const QString kUartTx = QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E");
    static inline const QString kDfuService = QStringLiteral("00001530-1212-EFDE-1523-785FEABCD123");
    static inline const QString kDfuControlPoint = QStringLiteral("00001531-1212-EFDE-1523-785FEABCD123");
    static inline const QString kDfuPacket = QStringLiteral("00001532-1212-EFDE-1523-785FEABCD123");
    static inline const QString kBootLoaderName = QStringLiteral("DfuTarg");

    static QZ_WatchAutoDFUManager *shareWatchAutoDFUManager();
    static void destroyShareWatchAutoDFUManager();
    ~QZ_WatchAutoDFUManager() override;

    int model() const override { return mModel; }
    QString deviceName() const override { return mDeviceName; }
    void setDeviceName(const QString &name) override { mDeviceName = name; }
    QString hexName() const { return mHexName; }
    void setHexName(const QString &name) override { mHexName = name; }
    void setWatchImei(const QString &imei) override { mWatchImei = imei; }
    void setImageDigest(const QString &digest) override { mImageDigest = digest; }

    void startUpgrade();
    // Ends a run quietly, its feedback alert included; a boot loader in the middle of a transfer is
    // told to reset, so that the next run starts it afresh.
    void stopUpgrade();
    void getDeviceVersion();

    static QString md5Encrypt(const QString &text);
    static QString md5Tosubstring(const QString &text);
    static QString md5Fromsubstring(const QString &text);
    // What the watch's application takes as the order to restart into its boot loader; its form is
    // the watch's, a secret derived from the IMEI's digest, so it never goes to the log.
    static QByteArray rebootCommand(const QString &imei);
    // The address after this one (a boot loader's, beside its watch's).
    static QString nextAddress(const QString &address);

signals:
    void didTransferPercentage(int percentage);
    void didAllPacketsTranferred();
    void didFileOpened(quint32 bytes);
    void didError(const QString &text);
    void didGetDeviceVersion(const QString &version);
    // The boot loader validated and activated the image and left the link.
    void didFinishUpgrade();

private:
    QZ_WatchAutoDFUManager();
    GVXBluetoothManager *bluetooth();
    void take(const QZ_BleAdvertisement &advertisement, State next);
    bool isOurBootLoader(const QString &address) const;
    void endRun();
    void resetBootLoader();
    void stepTimedOut();
    void restartStepTimer();
    void onError(const QString &text);
    void feedbackTimedOut();
    void beginExchange();
    void perform(const QZ_DfuStep &step);
    void readVersion(const QByteArray &value);

    void centralStateChanged(QZ_BleAdapterState state);
    void discovered(const QZ_BleAdvertisement &advertisement);
    void connected(QZ_BlePeripheral peripheral);
    void failedToConnect(QZ_BlePeripheral peripheral);
    void disconnected(QZ_BlePeripheral peripheral);
    void servicesDiscovered(QZ_BlePeripheral peripheral, const QList<QZ_BleServiceInfo> &services, const QString &error);
    void characteristicsDiscovered(QZ_BlePeripheral peripheral, const QZ_BleServiceInfo &service, const QString &error);
    void notificationStateChanged(QZ_BlePeripheral peripheral, const QString &characteristic, bool notifying,
                                  const QString &error);
    void valueUpdated(QZ_BlePeripheral peripheral, const QString &characteristic, const QByteArray &value,
                      const QString &error);
    void valueWritten(QZ_BlePeripheral peripheral, const QString &error);

    int mModel = Idle;
    QString mDeviceName;
    QString mHexName;
    QString mWatchImei;
    QString mImageDigest;
    QByteArray mImage;
    QZ_BlePeripheral mPeripheral = 0;
    bool mConnected = false; // the peripheral of the run linked
    GVXBluetoothManager *mBluetooth = nullptr;
    std::unique_ptr<QZ_LegacyDfuClient> mDfuRequests;
    QZ_Timer mScanTimer;
    QZ_Timer mFeedbackTimer;
    QZ_Timer mStepTimer;
};
