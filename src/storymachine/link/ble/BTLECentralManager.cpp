/*
 * Drives the link to a Bluetooth LE toy from request to disconnect. connectBT() checks the
 * doorOpen setting, the adapter and the audio link, then scans; the central's callbacks take a
 * matching toy, connect it, find its data service and turn on notifications. Incoming bytes pass
 * through the frame scanner to dispatch() and on to the delegate, while sendProtocol() writes the
 * other way. These steps share mState, which updateState() turns into dialogs and reports, and
 * mDiscoveredPeripheral, which decides whether a callback still concerns the current toy.
 */
#include "BTLECentralManager.h"

#include "BTHelper.h"
#include "BTLECentralManagerDelegate.h"
#include "BTLinkPresenter.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "BTUtilityClass.h"
#include "ButtonProtocol.h"
#include "Packet.h"
#include "StringProtocol.h"
#include "QZ_AudioRoute.h"
#include "QZ_Clock.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>

namespace {
// The toy link's course, for whoever follows it: "qz.storylink.debug=true".
Q_LOGGING_CATEGORY(lcStoryLink, "qz.storylink", QtWarningMsg)

const QString kToyName = QStringLiteral("VedeVeve");
const QString kOtherToyName = QStringLiteral("RU du");
constexpr qint64 kScanLogEveryMsecs = 1000;
constexpr int kMacButtonVolumeUp = 22;
constexpr int kMacButtonVolumeDown = 12;
// dispatch() discards messages of this type before they reach the delegate.
constexpr int kDroppedStatus = 145;
constexpr int kMacTag = 148;
constexpr qint16 kHelloType = 21;

BTLECentralManager *gShared = nullptr;
} // namespace

// Built on the first call. Without an installed source the central is null, and the link then
// reports itself as unsupported. The destructor clears gShared, so a later call builds a new
// manager.
BTLECentralManager *BTLECentralManager::shared()
{
    if (!gShared) {
        QZ_BleCentralSource *source = QZ_BleCentralSource::installed();
        gShared = new BTLECentralManager(source ? source->makeCentral() : nullptr);
    }
    return gShared;
}

bool BTLECentralManager::isInstanceInitialized()
{
    return gShared != nullptr;
}

BTLECentralManager::BTLECentralManager(std::unique_ptr<QZ_BleCentral> central, QObject *parent)
    : QObject(parent), mCentral(std::move(central))
{
    if (mCentral)
        mCentral->setDelegate(this);
    // Each timer fires once per start; repeated route checks come from getA2DPState() arming
    // mRouteCheck again.
    for (QZ_Timer *timer : {&mTimeout, &mDelayedScan, &mDelayedWaiting, &mRouteCheck})
        timer->setSingleShot(true);
    QObject::connect(&mTimeout, &QZ_Timer::timeout, this, &BTLECentralManager::connTimeOut);
    QObject::connect(&mDelayedScan, &QZ_Timer::timeout, this, &BTLECentralManager::scan);
    QObject::connect(&mDelayedWaiting, &QZ_Timer::timeout, this, &BTLECentralManager::showWaiting);
    // startCheckTime() has already counted mTrySize up when it arms this timer, so one is taken
    // off: the first check runs with mTrySize 2 and is attempt 1.
    QObject::connect(&mRouteCheck, &QZ_Timer::timeout, this, [this] { getA2DPState(mTrySize - 1); });
}

BTLECentralManager::~BTLECentralManager()
{
    // Taken back before the central is destroyed, so that nothing it does on its way out calls
    // into a manager that is half gone.
    if (mCentral)
        mCentral->setDelegate(nullptr);
    if (gShared == this)
        gShared = nullptr;
}

// A null central counts as unsupported. connectBT() goes on only with 5, so the 0 of an unknown
// adapter is handled there like one that is switched off.
int BTLECentralManager::blueToothState() const
{
    switch (mCentral ? mCentral->state() : QZ_BleAdapterState::Unsupported) {
    case QZ_BleAdapterState::Unsupported:
        return 2;
    case QZ_BleAdapterState::PoweredOff:
        return 4;
    case QZ_BleAdapterState::PoweredOn:
        return 5;
    case QZ_BleAdapterState::Unknown:
        break;
    }
    return 0;
}

bool BTLECentralManager::doorOpen() const
{
    return BTUserDefaults::boolForKey(BTSettingKeys::doorOpen);
}

void BTLECentralManager::startConnectBTWithWaitingFlg(bool showWaiting)
{
    mNeedShowWaiting = showWaiting;
    if (blueToothState() == 2) {
        showDontSupportView();
        // Set and reported directly: updateState() ignores a state that is already held, and a
        // repeated attempt on an unsupported device would then go unreported.
        mState = Unsupported;
        reportState(Unsupported);
        return;
    }
    connectBT();
}

// Returns the state the attempt has reached, not the outcome of the connection, which follows
// through updateState(). With doorOpen off, only the dialog is shown; mState stays as it was and
// nothing is reported.
qint64 BTLECentralManager::connectBT()
{
    if (!doorOpen()) {
        showCBTOff();
        return BluetoothOff;
    }
    // Written without a report. It also makes the next updateState() a real change, so a second
    // attempt that ends in BluetoothOff again still shows its dialog and is reported.
    mState = ConnectRequested;
    if (blueToothState() != 5) {
        updateState(BluetoothOff);
        return BluetoothOff;
    }
    // Either is enough to go on: the toy's audio link was remembered from an earlier connection,
    // or sound goes to the toy right now.
    if (BTUserDefaults::boolForKey(BTSettingKeys::a2dpConnected) || isA2DPConn()) {
        updateState(Scanning);
        // Started ahead of the scan, so a pause before the scan counts against the time-out.
        mTimeout.start(kTimeoutMsecs);
        const qint64 now = QZ_Clock::currentMSecsSinceEpoch();
        qCDebug(lcStoryLink) << "connecting at" << now << "last user disconnect" << mIntervalMsecs;
        // mIntervalMsecs is the time of the last disConnect(), and 0 means no pause is due. Within
        // the window the scan waits the full kReconnectPauseMsecs from now, not just the rest of
        // it.
        if (mIntervalMsecs != 0 && now - mIntervalMsecs <= kReconnectPauseMsecs)
            mDelayedScan.start(kReconnectPauseMsecs);
        else
            scan();
        return Scanning;
    }
    updateState(AudioNotRemembered);
    return AudioNotRemembered;
}

void BTLECentralManager::scan()
{
    // Zero lets centralDidDiscover() take a toy again and makes late callbacks of the former toy
    // fail their comparison.
    mDiscoveredPeripheral = 0;
    mPeripheralConnected = false;
    if (mCentral)
        mCentral->startScan();
}

void BTLECentralManager::logAdvertisement(const QZ_BleAdvertisement &advertisement)
{
    // A scan hears every toy around several times a second: one line a second, with a count.
    const qint64 now = QZ_Clock::currentMSecsSinceEpoch();
    if (now - mLastScanLogMsecs < kScanLogEveryMsecs) {
        // After a line at t, advertisements at t+300 and t+600 ms are only counted; one at t+1000
        // prints a line that mentions 2 more.
        ++mUnloggedAdvertisements;
        return;
    }
    qCDebug(lcStoryLink) << "heard" << advertisement.name << advertisement.rssi << "dBm, and"
                         << mUnloggedAdvertisements << "more since the last line";
    mLastScanLogMsecs = now;
    mUnloggedAdvertisements = 0;
}

bool BTLECentralManager::isToyName(const QString &name)
{
    return name == kToyName || name == kOtherToyName || BTUtilityClass::isContainsString(name, getKpMachineNames());
}

void BTLECentralManager::centralDidDiscover(const QZ_BleAdvertisement &advertisement)
{
    if (advertisement.rssi > kStrongestRssi || advertisement.rssi < kWeakestRssi)
        return;
    logAdvertisement(advertisement);
    // Advertisements heard before a scan stopped still arrive: only a scanning link takes a toy.
    if (mState != Scanning || mDiscoveredPeripheral != 0 || !isToyName(advertisement.name))
        return;
    mBtName = advertisement.name;
    // Being no longer 0, this keeps later advertisements from starting a second connection while
    // the scan runs on until centralDidConnect().
    mDiscoveredPeripheral = advertisement.peripheral;
    qCInfo(lcStoryLink) << "connecting to" << advertisement.name << advertisement.address;
    mCentral->connectPeripheral(advertisement.peripheral);
    if (!BTUserDefaults::boolForKey(BTSettingKeys::toyFound))
        BTUserDefaults::setBool(true, BTSettingKeys::toyFound);
}

void BTLECentralManager::centralDidConnect(QZ_BlePeripheral peripheral)
{
    if (peripheral != mDiscoveredPeripheral) {
        mCentral->cancelPeripheralConnection(peripheral); // a request withdrawn too late
        return;
    }
    mCentral->stopScan();
    // Part of a frame left over from the previous link must not be joined to this toy's first
    // bytes.
    mBuffer.reset();
    mBtMac.clear(); // this toy's own MAC comes in its first frames
    // From here on cleanup() has a link to end rather than a request to withdraw.
    mPeripheralConnected = true;
    updateState(BleConnected);
    mCentral->discoverServices(peripheral);
}

void BTLECentralManager::peripheralDidDiscoverServices(QZ_BlePeripheral peripheral,
                                                       const QList<QZ_BleServiceInfo> &services, const QString &error)
{
    if (peripheral != mDiscoveredPeripheral)
        return;
    // Points into services, so it must not be kept beyond this call.
    const QZ_BleServiceInfo *data = nullptr;
    for (const QZ_BleServiceInfo &service : services)
        if (service.uuid.compare(kDataService, Qt::CaseInsensitive) == 0)
            data = &service;
    bool hasNotify = false;
    bool hasWrite = false;
    if (data) {
        for (const QZ_BleCharacteristicInfo &characteristic : data->characteristics) {
            hasNotify = hasNotify || characteristic.uuid.compare(kNotifyCharacteristic, Qt::CaseInsensitive) == 0;
            hasWrite = hasWrite || characteristic.uuid.compare(kWriteCharacteristic, Qt::CaseInsensitive) == 0;
        }
    }
    // A toy without its data link is of no use: the link ends rather than waiting for nothing.
    if (!error.isEmpty() || !hasNotify || !hasWrite) {
        qCWarning(lcStoryLink) << "the toy's data service is not usable:"
                               << (error.isEmpty() ? QStringLiteral("missing") : error);
        updateState(DiscoveryFailed);
        cleanup();
        return;
    }
    mCentral->setNotifyValue(peripheral, kDataService, kNotifyCharacteristic, true);
    // Must come before the hello message: sendProtocol() refuses to write until this is set.
    mHasWriteCharacteristic = true;
    updateState(BleConnected);
    sendProtocol(BaseProtocol(kHelloType, 1));
    // The LE link alone is not yet Connected; sound must go to the toy as well. If it does not,
    // the route is checked again at intervals.
    if (isA2DPConn()) {
        updateState(Connected);
        saveA2DPState(true);
    } else {
        mTrySize = 1;
        startCheckTime();
    }
}

void BTLECentralManager::startCheckTime()
{
    ++mTrySize;
    mRouteCheck.start(kRouteCheckMsecs);
}

// Attempts count from 1. A miss before kRouteChecks arms another check; the last one forgets the
// audio link and reports AudioElsewhere. If the limit were 3, attempts 1 and 2 would try again and
// attempt 3 would give up.
void BTLECentralManager::getA2DPState(int attempt)
{
    // The LE link is up when route checks begin, so from the first check on they decide the
    // outcome instead of the connection time-out.
    mTimeout.stop();
    if (isA2DPConn()) {
        updateState(Connected);
        saveA2DPState(true);
        return;
    }
    // The link has moved on since the check was armed, so the checks end without a report.
    if (mState != BleConnected)
        return;
    if (attempt < kRouteChecks) {
        startCheckTime();
        return;
    }
    saveA2DPState(false);
    updateState(AudioElsewhere);
}

// Compares states by numeric order, so the place of a new value in the enum matters here. mCentral
// needs no null test: the time-out is armed only after connectBT() has seen a powered-on adapter,
// which takes a central.
void BTLECentralManager::connTimeOut()
{
    if (mState <= AudioNotRemembered) {
        mCentral->stopScan();
        // A toy taken but not yet connected is let go too.
        if (mDiscoveredPeripheral != 0 && !mPeripheralConnected) {
            mCentral->cancelPeripheralConnection(mDiscoveredPeripheral);
            // If the connection comes up all the same, centralDidConnect() finds no match and
            // cancels it.
            mDiscoveredPeripheral = 0;
        }
        updateState(ScanTimedOut);
    } else if (mState == BleConnected || mState == AudioElsewhere) {
        if (!isA2DPConn())
            updateState(AudioElsewhere);
    }
}

void BTLECentralManager::peripheralDidUpdateNotificationState(QZ_BlePeripheral peripheral, const QString &,
                                                              const QString &characteristic, bool notifying,
                                                              const QString &error)
{
    if (peripheral != mDiscoveredPeripheral)
        return;
    if (!error.isEmpty()) {
        qCWarning(lcStoryLink) << "notifications of" << characteristic << "failed:" << error;
        return;
    }
    if (!notifying) {
        qCInfo(lcStoryLink) << "the toy stopped notifying" << characteristic;
        // mDiscoveredPeripheral is left set, so the disconnect report that follows is taken as
        // this toy's and resets the link there.
        mCentral->cancelPeripheralConnection(peripheral);
        return;
    }
    qCDebug(lcStoryLink) << "the toy notifies" << characteristic;
}

void BTLECentralManager::peripheralDidUpdateValue(QZ_BlePeripheral peripheral, const QString &,
                                                  const QString &characteristic, const QByteArray &value,
                                                  const QString &error)
{
    if (peripheral != mDiscoveredPeripheral)
        return;
    if (!error.isEmpty()) {
        qCWarning(lcStoryLink) << "reading" << characteristic << "failed:" << error;
        return;
    }
    // A notification may complete several frames or none. The loop hands on each message that is
    // ready, and an unfinished frame stays in the buffer for the next notification.
    mBuffer.append(value);
    while (std::unique_ptr<BaseProtocol> message = mBuffer.takeMessage())
        dispatch(std::move(message));
}

void BTLECentralManager::dispatch(std::unique_ptr<BaseProtocol> message)
{
    // Buttons are handled here and do not reach the delegate, including those with an ID other
    // than the two volume ones.
    if (const auto *button = dynamic_cast<const ButtonProtocol *>(message.get())) {
        if (button->id == kMacButtonVolumeUp)
            BTUtilityClass::controlMachineVolumn(true);
        else if (button->id == kMacButtonVolumeDown)
            BTUtilityClass::controlMachineVolumn(false);
        return;
    }
    if (message->type == kDroppedStatus)
        return;
    if (message->type == kMacTag) {
        // The cast needs the parser to build a StringProtocol for this tag; changing the message
        // class there means changing this line.
        mBtMac = static_cast<const StringProtocol &>(*message).str;
        qCInfo(lcStoryLink) << "the toy's MAC" << mBtMac;
        if (mDelegate)
            mDelegate->onReceiveMsg(*message);
        // Tested again because the delegate may have been removed during onReceiveMsg().
        // MacReceived goes to the delegate alone: mState keeps its value and no notification is
        // posted.
        if (mDelegate)
            mDelegate->updateState(MacReceived);
        return;
    }
    qCDebug(lcStoryLink) << "message of type" << message->type;
    if (mDelegate)
        mDelegate->onReceiveMsg(*message);
}

void BTLECentralManager::peripheralDidWriteValue(QZ_BlePeripheral, const QString &, const QString &characteristic,
                                                 const QString &error)
{
    if (!error.isEmpty())
        qCWarning(lcStoryLink) << "writing" << characteristic << "failed:" << error;
}

// False means that nothing was written, because no toy is ready. True means only that the frame
// was handed to the central; a write that fails later shows up in peripheralDidWriteValue() as a
// log line.
bool BTLECentralManager::sendProtocol(const BaseProtocol &message)
{
    if (!mHasWriteCharacteristic || mDiscoveredPeripheral == 0)
        return false;
    mCentral->writeValue(mDiscoveredPeripheral, kDataService, kWriteCharacteristic, Packet::packet(message),
                         QZ_BleWriteMode::WithResponse);
    return true;
}

void BTLECentralManager::centralDidDisconnect(QZ_BlePeripheral peripheral, const QString &error)
{
    // The report of a link that cleanup() ended. If a new scan has begun by then, the state stays
    // Scanning and the scan goes on. The test against 0 keeps an empty mCancelledPeripheral from
    // matching.
    if (peripheral != 0 && peripheral == mCancelledPeripheral) {
        mCancelledPeripheral = 0;
        qCInfo(lcStoryLink) << "the ended link's report came" << error;
        // Only a link at rest hears of it; a new attempt keeps its state and time-out.
        const bool attempting = mState == ConnectRequested || (mState >= Scanning && mState <= MacReceived);
        if (!attempting)
            updateState(Disconnected);
        return;
    }
    if (peripheral != mDiscoveredPeripheral)
        return;
    qCInfo(lcStoryLink) << "the toy's link ended" << error;
    mTimeout.stop();
    mDiscoveredPeripheral = 0;
    mPeripheralConnected = false;
    mHasWriteCharacteristic = false;
    mBtMac.clear();
    updateState(Disconnected);
}

void BTLECentralManager::centralDidFailToConnect(QZ_BlePeripheral peripheral, const QString &error)
{
    if (peripheral != mDiscoveredPeripheral)
        return;
    qCWarning(lcStoryLink) << "connecting to the toy failed:" << error;
    // Reported before cleanup(), which then moves on to Disconnected, so listeners hear both
    // states in this order.
    updateState(ConnectFailed);
    cleanup();
}

// Ends whatever is under way. With no toy or only a pending request, Disconnected is reported at
// once; with a live link, it is left to the central's later report.
void BTLECentralManager::cleanup()
{
    for (QZ_Timer *timer : {&mTimeout, &mDelayedScan, &mDelayedWaiting, &mRouteCheck})
        timer->stop();
    // A scan left running would take the same toy again and again after a failure.
    if (mCentral)
        mCentral->stopScan();
    if (mDiscoveredPeripheral == 0 || !mPeripheralConnected) {
        // A request still outstanding is withdrawn, so that no link comes up behind the state.
        if (mDiscoveredPeripheral != 0 && mCentral)
            mCentral->cancelPeripheralConnection(mDiscoveredPeripheral);
        mDiscoveredPeripheral = 0;
        mHasWriteCharacteristic = false;
        updateState(Disconnected);
        return;
    }
    // The link is ended here: what its late report says must not touch the next attempt.
    mCancelledPeripheral = std::exchange(mDiscoveredPeripheral, 0);
    mPeripheralConnected = false;
    mBtMac.clear();
    mHasWriteCharacteristic = false;
    mCentral->cancelPeripheralConnection(mCancelledPeripheral);
}

void BTLECentralManager::disConnect()
{
    if (!doorOpen()) {
        if (BTLinkPresenter *presenter = BTLinkPresenter::installed())
            presenter->showDisconnectHelpDialog();
        return;
    }
    cleanup();
    // Written directly because updateState(BluetoothOff) would open the Bluetooth dialog after a
    // disconnect that was asked for.
    mState = BluetoothOff;
    // Makes connectBT() pause before its scan if it is called again soon.
    mIntervalMsecs = QZ_Clock::currentMSecsSinceEpoch();
}

void BTLECentralManager::stopConnectBTWithAsk(bool ask)
{
    if (!ask) {
        disConnect();
        return;
    }
    // Without a presenter nobody can answer, and the link stays as it is. The callback captures
    // this, so the manager must outlive the question.
    if (BTLinkPresenter *presenter = BTLinkPresenter::installed())
        presenter->askDisconnect([this] { disConnect(); });
}

void BTLECentralManager::centralDidUpdateState(QZ_BleAdapterState state)
{
    // An adapter switched off has dropped its links already; no disconnect of the toy follows.
    if (state != QZ_BleAdapterState::PoweredOn)
        mPeripheralConnected = false;
    // With the flag cleared above, cleanup() takes its first branch and reports Disconnected
    // immediately instead of waiting for the central.
    if (state == QZ_BleAdapterState::PoweredOff && mState >= Scanning)
        disConnect();
}

// Acts only on a change, so a repeated state neither shows its dialog or toast again nor is
// reported twice. mState is set first, so calls made from the dialogs or the delegate already see
// the new value. Code that writes mState directly skips both the dialogs and the report.
void BTLECentralManager::updateState(qint64 state)
{
    if (state == mState)
        return;
    mState = state;
    switch (state) {
    case BluetoothOff:
    case AudioNotRemembered:
        showCBTOff();
        break;
    case Scanning:
        // A link that settles before the delay is over shows no waiting dialog, since
        // removeWaiting() stops this timer.
        mDelayedWaiting.start(kWaitingDelayMsecs);
        break;
    case AudioElsewhere:
        removeWaiting();
        showA2dpOffDialog();
        break;
    case Connected:
        removeWaiting();
        showSuccessView();
        break;
    case Disconnected:
        removeWaiting();
        showDisConnView();
        break;
    case ScanTimedOut:
    case ConnectFailed:
    case DiscoveryFailed:
        removeWaiting();
        break;
    default:
        break;
    }
    reportState(state);
}

// Tells the delegate first and the notification's observers after it. The value is passed along
// rather than read from mState, so observers get this state even if the delegate has caused
// another change.
void BTLECentralManager::reportState(qint64 state)
{
    if (mDelegate)
        mDelegate->updateState(state);
    QZ_NotificationCenter::defaultCenter()->postNotification(kStateNotification, {}, QVariant(state));
}

// Matches outputs by port name. The list is read once before the loop, and after a match the
// remaining ports are only logged.
bool BTLECentralManager::isA2DPConn()
{
    const QStringList names = getKpMachineNames();
    bool toy = false;
    for (const QZ_AudioOutputPort &port : QZ_AudioRoute::instance().currentOutputs()) {
        qCDebug(lcStoryLink) << "sound goes to" << port.portName;
        toy = toy || port.portName == kToyName || BTUtilityClass::isContainsString(port.portName, names);
    }
    return toy;
}

// Goes by port type instead of name, so a Bluetooth headset counts here as well as the toy.
bool BTLECentralManager::isNormalA2DPConn() const
{
    const QList<QZ_AudioOutputPort> outputs = QZ_AudioRoute::instance().currentOutputs();
    return std::any_of(outputs.cbegin(), outputs.cend(), [](const QZ_AudioOutputPort &port) {
        return port.portType == QZ_AudioOutputPort::kBluetoothA2dp;
    });
}

// Writes only on a change. The stored flag lets a later connectBT() scan even while sound is going
// elsewhere.
void BTLECentralManager::saveA2DPState(bool connected)
{
    if (BTUserDefaults::boolForKey(BTSettingKeys::a2dpConnected) != connected)
        BTUserDefaults::setBool(connected, BTSettingKeys::a2dpConnected);
}

QStringList BTLECentralManager::getKpMachineNames()
{
    if (mMachineNames)
        return *mMachineNames;
    QFile file(QDir(BTUtilityClass::machineRootFolderPath()).filePath(kDeviceListFile));
    // This failure is not remembered, so a file that arrives later is read on the next call. Once
    // the file has been opened its result is kept, even an empty list from malformed JSON.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QJsonValue &name : QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("deviceNames")).toArray())
        if (name.isString())
            names << name.toString();
    mMachineNames = names;
    return names;
}

void BTLECentralManager::showCBTOff()
{
    if (BTLinkPresenter *presenter = BTLinkPresenter::installed())
        presenter->showBluetoothDialog(doorOpen());
}

void BTLECentralManager::showWaitingWithFlg(bool showWaiting)
{
    mNeedShowWaiting = showWaiting;
    this->showWaiting();
}

void BTLECentralManager::showWaiting()
{
    // Reached from the delay timer as well as from showWaitingWithFlg(); mWaitingShown keeps a
    // second dialog from opening over the first.
    if (!mNeedShowWaiting || mWaitingShown)
        return;
    BTLinkPresenter *presenter = BTLinkPresenter::installed();
    if (!presenter)
        return;
    mWaitingShown = true;
    presenter->showWaitingDialog([this] {
        // Cleared before stopping, so that a removeWaiting() reached from there does not ask the
        // presenter to remove this dialog again.
        mWaitingShown = false;
        stopConnectBT();
    });
}

void BTLECentralManager::removeWaiting()
{
    // Stopped even when no dialog is up, or a pending one would still open after the attempt has
    // ended.
    mDelayedWaiting.stop();
    if (!mNeedShowWaiting || !mWaitingShown)
        return;
    mWaitingShown = false;
    if (BTLinkPresenter *presenter = BTLinkPresenter::installed())
        presenter->removeWaitingDialog();
}

void BTLECentralManager::showA2dpOffDialog()
{
    if (BTLinkPresenter *presenter = BTLinkPresenter::installed())
        presenter->showA2dpOffDialog([this] { disConnect(); });
}

void BTLECentralManager::showSuccessView()
{
    QZ_Notifier::instance().showToast(QZ_Localizable::text("蓝牙连接成功"));
}

void BTLECentralManager::showDisConnView()
{
    QZ_Notifier::instance().showToast(QZ_Localizable::text("蓝牙连接断开"));
}

void BTLECentralManager::showDontSupportView()
{
    if (BTLinkPresenter *presenter = BTLinkPresenter::installed())
        presenter->showDontSupportDialog(mCentral ? mCentral->unsupportedReason() : QString());
}

void BTLECentralManager::gotoSale(const QString &title)
{
    // The stored address comes first, then the configured partner page; if both are empty, no page
    // opens.
    QString url = BTUserDefaults::stringForKey(BTSettingKeys::saleUrl);
    if (url.isEmpty())
        url = QZ_DeploymentConfig::shared().partnerPage(QStringLiteral("storyShop"));
    if (url.isEmpty())
        return;
    QZ_BaseViewController *page = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("BTMachineWebviewController"),
        {{QStringLiteral("url"), BTUtilityClass::stringUrlByAddingTimestampToUrl(url)},
         {QStringLiteral("title"), title.isEmpty() ? QStringLiteral("vaz") : title},
         {QStringLiteral("hideLink"), true},
         {QStringLiteral("showToolBar"), true}});
    // The factory may know no such screen, in which case nothing is shown.
    if (page)
        BTHelper::getInstance()->showController(page);
}
