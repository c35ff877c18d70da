/*
 * Runs a firmware upgrade or a version query over Bluetooth as one state machine, mModel, with one
 * run at a time. Each run scans, links to the peripheral taken, discovers its services and
 * characteristics and then exchanges data. A watch still in its application gets a reboot command,
 * and the drop of its link ends that run; a later startUpgrade() can then find the boot loader and
 * send the image through QZ_LegacyDfuClient. Link events count only for mPeripheral, and
 * single-shot timers bound the scan, the steps and the wait after the reboot command. Outcomes are
 * signalled after endRun() has returned the state to Idle.
 */
#include "QZ_WatchAutoDFUManager.h"

#include "GVXBluetoothManager.h"
#include "QZ_FirmwareLog.h"
#include "QZ_LegacyDfuClient.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_SharedInstance.h"
#include "QZ_WatchBluetoothName.h"
#include "QZ_WatchFirmwareImage.h"
#include "QZ_WatchUartReply.h"

#include <QDebug>

#include <utility>

namespace {
using SharedManager = QZ_SharedInstance<QZ_WatchAutoDFUManager, QZ_AtExit::Keep>;

// Asks the user to switch the phone's Bluetooth off and on, wait for the watch to restart and
// press start again. It is also the key under which the translation is looked up.
const char kFeedbackText[] = "由于手机功能限制，请重启手机蓝牙开关并等待手表重新启动后，再次点击[开始升级]按钮！";

bool sameUuid(const QString &a, const QString &b)
{
    // UUIDs are hexadecimal text, so two spellings that differ only in case mean the same one.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasCharacteristic(const QZ_BleServiceInfo &service, const QString &uuid)
{
    for (const QZ_BleCharacteristicInfo &characteristic : service.characteristics)
        if (sameUuid(characteristic.uuid, uuid))
            return true;
    return false;
}

// Where the watch of this Bluetooth name was last seen, so that only its own boot loader is taken.
QString addressKey(const QString &deviceName)
{
    return QStringLiteral("watchUpgradeAddress/") + deviceName;
}
} // namespace

QZ_WatchAutoDFUManager *QZ_WatchAutoDFUManager::shareWatchAutoDFUManager()
{
    return SharedManager::get([] { return new QZ_WatchAutoDFUManager; });
}

void QZ_WatchAutoDFUManager::destroyShareWatchAutoDFUManager()
{
    SharedManager::destroy();
}

QZ_WatchAutoDFUManager::QZ_WatchAutoDFUManager()
{
    QZ_WatchFirmwareImage::folder(); // made when missing; a failure is logged there
    mScanTimer.setSingleShot(true);
    mFeedbackTimer.setSingleShot(true);
    mStepTimer.setSingleShot(true);
    connect(&mStepTimer, &QZ_Timer::timeout, this, &QZ_WatchAutoDFUManager::stepTimedOut);
    connect(&mScanTimer, &QZ_Timer::timeout, this, [this] { onError(QZ_Localizable::text("未找到蓝牙")); });
    connect(&mFeedbackTimer, &QZ_Timer::timeout, this, &QZ_WatchAutoDFUManager::feedbackTimedOut);
}

QZ_WatchAutoDFUManager::~QZ_WatchAutoDFUManager()
{
    // The port is cleared only while it still points here; another manager installed since then
    // stays in place.
    if (QZ_WatchUpgradeManager::installed() == this)
        QZ_WatchUpgradeManager::install(nullptr);
}

// Made with the first run, so that starting the application loads no Bluetooth module.
GVXBluetoothManager *QZ_WatchAutoDFUManager::bluetooth()
{
    // Later runs reuse the same object, so the signals below are connected once. Connecting them
    // for each run would deliver every event several times.
    if (mBluetooth)
        return mBluetooth;
    mBluetooth = new GVXBluetoothManager(this);
    connect(mBluetooth, &GVXBluetoothManager::didUpdateCentralManagerState, this,
            &QZ_WatchAutoDFUManager::centralStateChanged);
    connect(mBluetooth, &GVXBluetoothManager::didDiscoverPeripheral, this, &QZ_WatchAutoDFUManager::discovered);
    connect(mBluetooth, &GVXBluetoothManager::didConnectPeripheral, this, &QZ_WatchAutoDFUManager::connected);
    connect(mBluetooth, &GVXBluetoothManager::didFailToConnectPeripheral, this,
            [this](QZ_BlePeripheral peripheral) { failedToConnect(peripheral); });
    connect(mBluetooth, &GVXBluetoothManager::didDisconnectPeripheral, this,
            [this](QZ_BlePeripheral peripheral) { disconnected(peripheral); });
    connect(mBluetooth, &GVXBluetoothManager::didDiscoverServices, this, &QZ_WatchAutoDFUManager::servicesDiscovered);
    connect(mBluetooth, &GVXBluetoothManager::didDiscoverCharacteristicsForService, this,
            &QZ_WatchAutoDFUManager::characteristicsDiscovered);
    connect(mBluetooth, &GVXBluetoothManager::didUpdateNotificationStateForCharacteristic, this,
            [this](QZ_BlePeripheral peripheral, const QString &, const QString &characteristic, bool notifying,
                   const QString &error) { notificationStateChanged(peripheral, characteristic, notifying, error); });
    connect(mBluetooth, &GVXBluetoothManager::didUpdateValueForCharacteristic, this,
            [this](QZ_BlePeripheral peripheral, const QString &, const QString &characteristic, const QByteArray &value,
                   const QString &error) { valueUpdated(peripheral, characteristic, value, error); });
    connect(mBluetooth, &GVXBluetoothManager::didWriteValueForCharacteristic, this,
            [this](QZ_BlePeripheral peripheral, const QString &, const QString &, const QString &error) {
                valueWritten(peripheral, error);
            });
    return mBluetooth;
}

QString QZ_WatchAutoDFUManager::md5Encrypt(const QString &text)
{
    return QZ_WatchBluetoothName::md5Encrypt(text);
}

QString QZ_WatchAutoDFUManager::md5Tosubstring(const QString &text)
{
    return QZ_WatchBluetoothName::md5Tosubstring(text);
}

QString QZ_WatchAutoDFUManager::md5Fromsubstring(const QString &text)
{
    return QZ_WatchBluetoothName::md5Fromsubstring(text);
}

QByteArray QZ_WatchAutoDFUManager::rebootCommand(const QString &imei)
{
    return "vq*btota*" + md5Fromsubstring(imei).toLatin1() + "*";
}

QString QZ_WatchAutoDFUManager::nextAddress(const QString &address)
{
    const QStringList pairs = address.split(QLatin1Char(':'));
    // Six groups are required and their joined digits must parse as hexadecimal; text of another
    // form gives an empty result.
    bool ok = pairs.size() == 6;
    const quint64 value = ok ? QString(address).remove(QLatin1Char(':')).toULongLong(&ok, 16) : 0;
    if (!ok)
        return {};
    // Adding to the whole number lets the carry cross groups: AA:BB:CC:DD:EE:FF becomes
    // AA:BB:CC:DD:EF:00. The mask wraps the highest address to zero, and padding to 12 digits
    // keeps leading zeros. The result is in upper case.
    const QString digits = QStringLiteral("%1").arg((value + 1) & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0')).toUpper();
    QStringList next;
    for (int i = 0; i < 12; i += 2)
        next.append(digits.mid(i, 2));
    return next.join(QLatin1Char(':'));
}

void QZ_WatchAutoDFUManager::startUpgrade()
{
    if (mModel != Idle)
        return;
    mFeedbackTimer.stop(); // an earlier run's alert does not end this one
    // The image is checked before anything reaches the watch, the reboot command included.
    const QZ_WatchFirmwareImage::Binary image = QZ_WatchFirmwareImage::binaryImage(mHexName, mImageDigest);
    if (mHexName.isEmpty() || image.fault == QZ_WatchFirmwareImage::Fault::Unusable) {
        // No scan has begun and mBluetooth may still be null, which endRun() allows for.
        onError(QZ_Localizable::text("升级文件异常"));
        return;
    }
    if (image.fault == QZ_WatchFirmwareImage::Fault::MissingOrEmpty) {
        onError(QStringLiteral("Error on openning file\n Message: file is empty or not exist"));
        return;
    }
    mImage = image.bytes;
    // endRun() leaves the last run's client in place. It must go here, because
    // notificationStateChanged() begins an exchange only while there is none.
    mDfuRequests.reset();
    mPeripheral = 0;
    // Set before the scan is asked for, since discovered() ignores advertisements outside the
    // looking states. Should the adapter come on only later, centralStateChanged() repeats the
    // scan by this state.
    mModel = UpgradeLooking;
    bluetooth()->scanUUID();
    mScanTimer.start(kScanMsecs);
}

void QZ_WatchAutoDFUManager::getDeviceVersion()
{
    if (mModel != Idle)
        return;
    mPeripheral = 0;
    // In this state only the watch's own name is accepted; a boot loader on the air is passed
    // over, as it has no version to give over the UART service.
    mModel = VersionLooking;
    bluetooth()->scanUUID();
    mScanTimer.start(kScanMsecs);
}

// A run that ended leaves no link behind: a boot loader left connected would never be found again.
void QZ_WatchAutoDFUManager::endRun()
{
    // Idle comes first, so the link events that the disconnect below may cause are not taken for
    // errors. mFeedbackTimer is left running: the reboot command's dropped link ends the run here,
    // yet the alert stays due until startUpgrade() or stopUpgrade() stops it.
    mModel = Idle;
    mScanTimer.stop();
    mStepTimer.stop();
    if (!mBluetooth)
        return;
    mBluetooth->stopScan();
    // mPeripheral is already 0 when the disconnect is asked for, so a callback arriving during the
    // call no longer matches it.
    mBluetooth->disConnect(std::exchange(mPeripheral, 0));
}

void QZ_WatchAutoDFUManager::stopUpgrade()
{
    // Must precede endRun(), which clears the state and the peripheral that the reset depends on.
    resetBootLoader();
    endRun();
    mFeedbackTimer.stop();
}

void QZ_WatchAutoDFUManager::onError(const QString &text)
{
    // The run is over before listeners hear of it, so a handler of didError can start the next one
    // directly.
    endRun();
    emit didError(text);
}

// A transfer left half done would keep the boot loader waiting for the rest; reset system lets it
// take the next run from the start.
void QZ_WatchAutoDFUManager::resetBootLoader()
{
    // A reset is due only between the exchange's start and its end: a failed client has already
    // sent one, and after activation the boot loader is restarting by itself.
    if (mModel != WithBootLoader || !mDfuRequests || mDfuRequests->ended() || mDfuRequests->activated())
        return;
    mBluetooth->writeChar(mPeripheral, kDfuService, kDfuControlPoint,
                          QZ_LegacyDfuClient::request(QZ_LegacyDfuClient::ResetSystem));
}

// A watch or boot loader that never linked ends the run as a failed connection does; one that
// stopped answering, as a lost link does.
void QZ_WatchAutoDFUManager::stepTimedOut()
{
    // Sent while the link is still held; onError() then gives it up.
    resetBootLoader();
    onError(QZ_Localizable::text(mConnected ? "蓝牙连接断开" : "蓝牙连接失败"));
}

void QZ_WatchAutoDFUManager::restartStepTimer()
{
    // While looking, the scan timer sets the limit instead. In the linked states each call grants
    // the full step time anew.
    if (mModel == WithApplication || mModel == WithBootLoader || mModel == VersionConnected)
        mStepTimer.start(kStepMsecs);
}

void QZ_WatchAutoDFUManager::feedbackTimedOut()
{
    // Shown as an alert and also sent through didError, which happens even if the run has already
    // ended with the watch's dropped link.
    const QString text = QZ_Localizable::text(kFeedbackText);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), text, {QZ_Localizable::text("确定")});
    onError(text);
}

void QZ_WatchAutoDFUManager::centralStateChanged(QZ_BleAdapterState state)
{
    // A run may begin before the adapter is on. The scan is then repeated, but the scan timer is
    // not, so the wait for the adapter counts towards kScanMsecs.
    if (state == QZ_BleAdapterState::PoweredOn && (mModel == UpgradeLooking || mModel == VersionLooking)) {
        mBluetooth->scanUUID();
        return;
    }
    qCDebug(lcFirmware) << "firmware update: adapter state" << int(state);
}

// Where the watch was seen before, only the boot loader at its address or the next is ours. An
// installation that never saw it (a watch left in its boot loader, a new phone) takes the first
// boot loader on the air, as it always did, or such a watch could never be recovered.
bool QZ_WatchAutoDFUManager::isOurBootLoader(const QString &address) const
{
    // With a saved address ending in 10, a boot loader ending in 10 or 11 is accepted. The
    // comparison is exact, letter case included. If the saved text is no six-group address,
    // nextAddress() gives nothing and only the same address matches.
    const QString watch = QZ_Preferences::standard().stringValue(addressKey(mDeviceName));
    return watch.isEmpty() || address == watch || address == nextAddress(watch);
}

void QZ_WatchAutoDFUManager::discovered(const QZ_BleAdvertisement &advertisement)
{
    // An empty device name would match any advertisement without a name, and 0 stands for no
    // peripheral.
    if (mDeviceName.isEmpty() || advertisement.peripheral == 0)
        return;
    if (mModel == VersionLooking && advertisement.name == mDeviceName) {
        take(advertisement, VersionConnected);
    } else if (mModel == UpgradeLooking && advertisement.name == mDeviceName) {
        // Saved before the watch is told to reboot: its boot loader advertises under a shared
        // name, so the address is what ties it to this watch in a later run.
        QZ_Preferences::standard().setValue(addressKey(mDeviceName), advertisement.address);
        take(advertisement, WithApplication);
    } else if (mModel == UpgradeLooking && advertisement.name == kBootLoaderName && isOurBootLoader(advertisement.address)) {
        take(advertisement, WithBootLoader);
    }
}

void QZ_WatchAutoDFUManager::take(const QZ_BleAdvertisement &advertisement, State next)
{
    // Peripheral and state are set before the connection is asked for, because connected() checks
    // both, and before restartStepTimer(), which does nothing in a looking state. The step time
    // thus covers the connection attempt as well.
    mPeripheral = advertisement.peripheral;
    mConnected = false;
    mModel = next;
    mScanTimer.stop();
    mBluetooth->stopScan();
    restartStepTimer();
    mBluetooth->connectPeripheral(mPeripheral);
}

void QZ_WatchAutoDFUManager::connected(QZ_BlePeripheral peripheral)
{
    // A late connection from a run that has ended no longer matches and is left alone.
    if (peripheral != mPeripheral || (mModel != WithBootLoader && mModel != VersionConnected && mModel != WithApplication))
        return;
    mConnected = true;
    restartStepTimer();
    mBluetooth->discoverServices(peripheral);
}

void QZ_WatchAutoDFUManager::failedToConnect(QZ_BlePeripheral peripheral)
{
    if (peripheral == mPeripheral && mModel != Idle)
        onError(QZ_Localizable::text("蓝牙连接失败"));
}

void QZ_WatchAutoDFUManager::disconnected(QZ_BlePeripheral peripheral)
{
    if (peripheral != mPeripheral || mModel == Idle)
        return;
    // The same event has two meanings: after Activate and Reset the drop is the expected end, at
    // any other point of a run it is an error. That includes the drop that follows the reboot
    // command.
    if (mModel == WithBootLoader && mDfuRequests && mDfuRequests->activated()) {
        endRun();
        emit didFinishUpgrade();
        return;
    }
    onError(QZ_Localizable::text("蓝牙连接断开"));
}

void QZ_WatchAutoDFUManager::servicesDiscovered(QZ_BlePeripheral peripheral, const QList<QZ_BleServiceInfo> &services,
                                                const QString &error)
{
    if (peripheral != mPeripheral || mModel == Idle)
        return;
    // Only the service's presence is checked here; the work goes on when its characteristics
    // arrive in characteristicsDiscovered().
    const QString wanted = mModel == WithBootLoader ? kDfuService : kUartService;
    const bool found = std::any_of(services.cbegin(), services.cend(),
                                   [&wanted](const QZ_BleServiceInfo &service) { return sameUuid(service.uuid, wanted); });
    if (!error.isEmpty() || !found)
        onError(QZ_Localizable::text("扫描服务码失败"));
    else
        restartStepTimer();
}

void QZ_WatchAutoDFUManager::characteristicsDiscovered(QZ_BlePeripheral peripheral, const QZ_BleServiceInfo &service,
                                                       const QString &error)
{
    if (peripheral != mPeripheral || mModel == Idle)
        return;
    const bool uart = mModel == WithApplication || mModel == VersionConnected;
    // Other services of the same peripheral are skipped, so what they lack does not count as a
    // failure.
    if (!sameUuid(service.uuid, uart ? kUartService : kDfuService))
        return;
    // The UART names are seen from the watch: the phone reads and subscribes to Tx and writes to
    // Rx.
    const QString first = uart ? kUartTx : kDfuControlPoint;
    const QString second = uart ? kUartRx : kDfuPacket;
    if (!error.isEmpty() || !hasCharacteristic(service, first) || !hasCharacteristic(service, second)) {
        onError(QZ_Localizable::text("扫描特征码失败"));
        return;
    }
    if (!uart) {
        // The exchange starts once the control point's responses will be heard.
        mBluetooth->setNotifyValue(peripheral, kDfuService, kDfuControlPoint, true);
        return;
    }
    // Reading and subscribing are asked for before the command is written, so that the watch's
    // reply finds the phone listening.
    mBluetooth->readValue(peripheral, kUartService, kUartTx);
    mBluetooth->setNotifyValue(peripheral, kUartService, kUartTx, true);
    if (mModel == WithApplication) {
        mBluetooth->writeChar(peripheral, kUartService, kUartRx, rebootCommand(mWatchImei));
        mFeedbackTimer.start(kFeedbackMsecs);
        mStepTimer.stop(); // the feedback timer ends the run from the command on
    } else {
        // The step timer keeps running here, so a watch that never gives its version still ends
        // the run.
        mBluetooth->writeChar(peripheral, kUartService, kUartRx, QByteArrayLiteral("@getinfo@"));
    }
}

void QZ_WatchAutoDFUManager::notificationStateChanged(QZ_BlePeripheral peripheral, const QString &characteristic,
                                                      bool notifying, const QString &error)
{
    if (peripheral != mPeripheral || mModel == Idle)
        return;
    if (!error.isEmpty()) {
        onError(QZ_Localizable::text("读取推送消息失败"));
        return;
    }
    // The check for an existing client keeps a repeated notification event from starting the
    // transfer over in the middle of the image.
    if (mModel == WithBootLoader && sameUuid(characteristic, kDfuControlPoint) && notifying && !mDfuRequests) {
        beginExchange();
        return;
    }
    if ((mModel == WithApplication || mModel == VersionConnected) && sameUuid(characteristic, kUartTx)) {
        // A value set before the subscription took effect brought no notification, so it is read
        // once more.
        if (notifying)
            mBluetooth->readValue(peripheral, kUartService, kUartTx);
        else
            mBluetooth->cleanup(peripheral, kUartTx);
    }
}

void QZ_WatchAutoDFUManager::beginExchange()
{
    // The client gets the image checked in startUpgrade(), so a file changed on disk since then
    // does not affect this run.
    mDfuRequests = std::make_unique<QZ_LegacyDfuClient>(mImage);
    emit didFileOpened(mDfuRequests->binFileSize());
    perform(mDfuRequests->start());
}

void QZ_WatchAutoDFUManager::perform(const QZ_DfuStep &step)
{
    // Kept in a local so that all writes of the step name the same peripheral, even if mPeripheral
    // is cleared while they are being handed over.
    const QZ_BlePeripheral peripheral = mPeripheral;
    for (const QZ_DfuWrite &write : step.writes) {
        if (write.target == QZ_DfuWrite::Target::ControlPoint)
            mBluetooth->writeChar(peripheral, kDfuService, kDfuControlPoint, write.bytes);
        else
            mBluetooth->writeChar(peripheral, kDfuService, kDfuPacket, write.bytes, QZ_BleWriteMode::WithoutResponse);
    }
    if (!step.error.isEmpty()) {
        onError(step.error); // after reset system has gone out
        return;
    }
    // Progress is reported after the step's writes have been handed over, so up to ten percentages
    // come in one burst.
    for (int percentage : step.percentages)
        emit didTransferPercentage(percentage);
    // This is not yet success: the boot loader still has to confirm the image, validate it and
    // restart.
    if (step.allPacketsSent)
        emit didAllPacketsTranferred();
}

void QZ_WatchAutoDFUManager::valueUpdated(QZ_BlePeripheral peripheral, const QString &characteristic,
                                          const QByteArray &value, const QString &error)
{
    if (peripheral != mPeripheral || mModel == Idle)
        return;
    // Checked before the value is used, since any read or notification error ends the run,
    // whichever characteristic it concerns.
    if (!error.isEmpty()) {
        onError(QZ_Localizable::text("读取蓝牙数据失败"));
        return;
    }
    // Each boot loader notification restarts the step timer, so it limits a silence and not the
    // whole transfer. In the application a message announcing the restart begins the feedback wait
    // anew, and in a version query the value is searched for the version.
    if (mModel == WithBootLoader && sameUuid(characteristic, kDfuControlPoint) && mDfuRequests) {
        restartStepTimer();
        perform(mDfuRequests->onControlPoint(value));
    }
    else if (mModel == WithApplication && sameUuid(characteristic, kUartTx)
             && QZ_WatchUartReply::announcesRestart(value))
        mFeedbackTimer.start(kFeedbackMsecs);
    else if (mModel == VersionConnected && sameUuid(characteristic, kUartTx))
        readVersion(value);
}

void QZ_WatchAutoDFUManager::readVersion(const QByteArray &value)
{
    // Other messages on the same characteristic are passed over, and the run goes on waiting until
    // the step timer ends it.
    const std::optional<QString> version = QZ_WatchUartReply::version(value);
    if (!version)
        return;
    // Back to idle first: the drop asked for here is no error.
    endRun();
    emit didGetDeviceVersion(*version);
}

void QZ_WatchAutoDFUManager::valueWritten(QZ_BlePeripheral peripheral, const QString &error)
{
    // A successful write needs no action, because notifications move the run on. An error that
    // arrives after the run has ended is ignored.
    if (peripheral == mPeripheral && mModel != Idle && !error.isEmpty())
        onError(QZ_Localizable::text("向蓝牙写数据失败"));
}
