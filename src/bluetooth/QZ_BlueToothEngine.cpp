/*
 * Keeps a table of watches, keyed by the Bluetooth name derived from the IMEI, and moves each
 * between status 0 (off), 1 (connecting) and 2 (linked). A start sets status 1 and scans; a
 * matching advertisement leads to a connection request, and the connect report to status 2. From
 * then on advertisements feed the distance check, which a repeating timer judges. A lost link is
 * retried a limited number of times before the watch is given up. mWillConnectArr holds
 * outstanding requests and mConnectedArr the links, and both must agree with the status.
 */
#include "QZ_BlueToothEngine.h"

#include "QZ_AccompanyLog.h"
#include "QZ_AlertEnigne.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketKeys.h"
#include "QZ_Timing.h"
#include "QZ_AppEvent.h"
#include "QZ_WatchCacheEvents.h"
#include "QZ_WatchBluetoothName.h"

#include <QDebug>

#include <algorithm>

namespace {
using SharedEngine = QZ_SharedInstance<QZ_BlueToothEngine, QZ_AtExit::Keep>;

QString imeiOf(const QVariantMap &device)
{
    return device.value(QZ_SocketKeys::kImei).toString();
}
} // namespace

QZ_BlueToothEngine::QZ_BlueToothEngine()
{
    connect(&mReadRSSITimer, &QZ_Timer::timeout, this, &QZ_BlueToothEngine::readRSSITimerAction);
    hearWatchCache();
}

void QZ_BlueToothEngine::hearWatchCache()
{
    QZ_AppEvent<QZ_WatchStored>::subscribe(this, [this](const QZ_WatchStored &stored) {
        updateDeviceWithInfo(stored.device);
    });
    // A removed watch is stopped without a toast; its entry stays in the table with status 0 until
    // resetScanData() clears it.
    QZ_AppEvent<QZ_WatchRemoved>::subscribe(this, [this](const QZ_WatchRemoved &removed) {
        offConnectBTWithImei(removed.imei, false);
    });
    QZ_AppEvent<QZ_LoggedOut>::subscribe(this, [this](const QZ_LoggedOut &) { resetScanData(); });
}

QZ_BlueToothEngine::~QZ_BlueToothEngine()
{
    // Only this engine's own registration is withdrawn, so another installed instance is left in
    // place.
    if (QZ_BluetoothAccompany::installed() == this)
        QZ_BluetoothAccompany::install(nullptr);
    if (mCentral) {
        // The delegate goes first, so that stopping the scan cannot report back into an engine
        // being destroyed.
        mCentral->setDelegate(nullptr);
        mCentral->stopScan();
    }
}

QZ_BlueToothEngine *QZ_BlueToothEngine::shareQZBlueTooth()
{
    return SharedEngine::get([] {
        auto *engine = new QZ_BlueToothEngine;
        QZ_BluetoothAccompany::install(engine);
        return engine;
    });
}

void QZ_BlueToothEngine::destroyShareQZBlueTooth()
{
    SharedEngine::destroy();
}

const QZ_AccompanyEntry *QZ_BlueToothEngine::entryOf(const QString &name) const
{
    // The result points into the table: it shows later changes to the entry and must not be kept
    // across an insert or a clear. An unknown name gives null.
    const auto found = mAllDeviceInfo.constFind(name);
    return found == mAllDeviceInfo.constEnd() ? nullptr : &*found;
}

void QZ_BlueToothEngine::updateDeviceWithInfo(const QVariantMap &device)
{
    const QString imei = imeiOf(device);
    if (imei.isEmpty())
        return;
    const QString name = QZ_WatchBluetoothName::md5Tosubstring(imei);
    const QString wearName = device.value(QStringLiteral("wearName")).toString();
    auto found = mAllDeviceInfo.find(name);
    if (found != mAllDeviceInfo.end()) {
        // Two IMEIs of one name share the entry: the first one's IMEI stays.
        found->wearName = wearName;
        return;
    }
    // A new entry starts from its default status; a known one, above, changes only its wearName,
    // so an update does not disturb a running link.
    mAllDeviceInfo.insert(name, QZ_AccompanyEntry{name, wearName, imei});
}

int QZ_BlueToothEngine::getConnectStatusByImei(const QString &imei) const
{
    // An empty or unknown IMEI reads as 0, the same as a watch that is off.
    if (imei.isEmpty())
        return 0;
    const QZ_AccompanyEntry *entry = entryOf(QZ_WatchBluetoothName::md5Tosubstring(imei));
    return entry ? entry->connectStatus : 0;
}

void QZ_BlueToothEngine::postBlueNoitfication()
{
    QZ_BluetoothAccompany::publish(QZ_AccompanyChanged{});
}

// The gate: a phone without a Bluetooth LE adapter cannot accompany.
bool QZ_BlueToothEngine::makeCentral()
{
    QZ_BleCentralSource *source = QZ_BleCentralSource::installed();
    std::unique_ptr<QZ_BleCentral> central = source ? source->makeCentral() : nullptr;
    // The central is held locally until it passes this test. A refusal leaves mCentral null, so
    // the next start tries again from the beginning.
    if (!central || central->state() == QZ_BleAdapterState::Unsupported) {
        qCWarning(lcAccompany).noquote() << "accompany mode refused: no Bluetooth LE adapter:"
                          << (central ? central->unsupportedReason() : QStringLiteral("no Bluetooth layer"));
        return false;
    }
    mCentral = std::move(central);
    mCentral->setDelegate(this);
    // The run number tells pending reconnect timers whether the central they were started for is
    // still the current one.
    ++mCentralRun;
    return true;
}

// Returns 1 when the start was taken up, not when the watch is linked; the outcome comes later as
// a toast and a published change. 0 means there is no usable adapter or it is not powered on.
int QZ_BlueToothEngine::onConnectBTWithInfo(const QVariantMap &device)
{
    // A central made just now is not asked whether it is powered on. If it is not ready yet,
    // updateScan() does nothing and the later PoweredOn report starts the scan.
    if (!mCentral) {
        if (!makeCentral()) {
            QZ_Notifier::instance().showToast(QZ_Localizable::text("您的手机蓝牙版本过低"));
            return 0;
        }
    } else if (mCentral->state() != QZ_BleAdapterState::PoweredOn) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请检查手机蓝牙"));
        return 0;
    }
    const QString imei = imeiOf(device);
    updateOneDeviceWithConnectStatus(QZ_WatchBluetoothName::md5Tosubstring(imei), 1);
    // The timer is not cancelled by a link or a stop; showConnectOutTime() decides from the entry
    // whether it still applies.
    QZ_Timing::singleShot(kConnectTimeoutMsecs, this, [this, imei] { showConnectOutTime(imei); });
    updateScan();
    return 1;
}

void QZ_BlueToothEngine::offConnectBTWithInfo(const QVariantMap &device, bool needShowAlert)
{
    offConnectBTWithImei(imeiOf(device), needShowAlert);
}

void QZ_BlueToothEngine::offConnectBTWithImei(const QString &imei, bool needShowAlert)
{
    const QString name = QZ_WatchBluetoothName::md5Tosubstring(imei);
    const QZ_AccompanyEntry *entry = entryOf(name);
    if (!entry)
        return;
    // Read before the update, because the entry pointer would show 0 afterwards.
    const bool wasOn = entry->connectStatus != 0;
    // Status 0 has to be set before the link is cancelled: centralDidDisconnect() then takes the
    // report as a stop and does not reconnect.
    updateOneDeviceWithConnectStatus(name, 0);
    withdrawRequests(name);
    mDistance.reset(name);
    mLinkedAddress.remove(name); // the next start takes the watch wherever it advertises
    const auto linked = std::find_if(mConnectedArr.begin(), mConnectedArr.end(), [this, &name](QZ_BlePeripheral peripheral) {
        return mPeripherals.value(peripheral).name == name;
    });
    if (linked != mConnectedArr.end()) {
        // mCentral needs no test here: peripherals are listed only on reports from a central, and
        // dropping the central is followed by clearing both lists.
        mCentral->cancelPeripheralConnection(*linked);
        mConnectedArr.erase(linked);
    }
    if (needShowAlert)
        toastAbout(name, "手表亲子随行已关闭");
    // The home grid and the settings row show the watch off (and startable) at once.
    if (wasOn)
        postBlueNoitfication();
    updateScan();
}

void QZ_BlueToothEngine::activateDistanceScan()
{
    updateScan();
    startReadRSSITimer();
}

void QZ_BlueToothEngine::setMUpdateLocDelegate(QZ_BlueToothUpdateLocDelegate *delegate)
{
    mRelay.setDelegate(delegate, linkedImeis());
    updateScan();
}

QStringList QZ_BlueToothEngine::linkedImeis() const
{
    QStringList imeis;
    for (QZ_BlePeripheral peripheral : mConnectedArr)
        if (const QZ_AccompanyEntry *entry = entryOf(mPeripherals.value(peripheral).name))
            imeis << entry->imei;
    return imeis;
}

void QZ_BlueToothEngine::startReadRSSITimer()
{
    // The timer and its last tick are shared by all linked watches. Starting again moves the tick
    // to now, so for every watch only readings taken after this moment count at the next
    // judgement.
    mReadRSSITimer.stop();
    if (mConnectedArr.isEmpty())
        return;
    mLastTickMsecs = QZ_Clock::currentMSecsSinceEpoch();
    mReadRSSITimer.start(kReadRssiEveryMsecs);
}

void QZ_BlueToothEngine::readRSSITimerAction()
{
    const qint64 now = QZ_Clock::currentMSecsSinceEpoch();
    for (QZ_BlePeripheral peripheral : std::as_const(mConnectedArr)) {
        const QString name = mPeripherals.value(peripheral).name;
        const QZ_AccompanyEntry *entry = entryOf(name);
        if (!entry)
            continue;
        if (mDistance.checkAtTick(name, mLastTickMsecs, now))
            QZ_AlertEnigne::shareQZAlert()->announceWatchEvent(
                aboutWatch(name, "手表超出您的亲子跟随范围，请及时关注", false), QZ_AlertEnigne::Sound::Light);
        mRelay.relay(entry->imei);
    }
    // Moved on only after the loop, so that every watch is judged against the same previous tick.
    mLastTickMsecs = now;
}

bool QZ_BlueToothEngine::isFromLinkedWatch(const QZ_AccompanyEntry &entry,
                                           const QZ_BleAdvertisement &advertisement) const
{
    if (entry.connectStatus != 2)
        return false;
    const auto linked = mLinkedAddress.constFind(advertisement.name);
    return linked != mLinkedAddress.constEnd() && *linked == advertisement.address;
}

void QZ_BlueToothEngine::resetScanData()
{
    // The table is emptied before the links are cancelled, so disconnect reports find no entry and
    // cause neither a reconnect nor an alert. It also makes updateScan() below stop the scan,
    // while the central itself is kept for the next start.
    mAllDeviceInfo.clear();
    mLinkedAddress.clear();
    mDistance.resetAll();
    mRelay.forgetTimes();
    if (mCentral) {
        for (QZ_BlePeripheral peripheral : std::as_const(mWillConnectArr))
            mCentral->cancelPeripheralConnection(peripheral);
        for (QZ_BlePeripheral peripheral : std::as_const(mConnectedArr))
            mCentral->cancelPeripheralConnection(peripheral);
    }
    mWillConnectArr.clear();
    mConnectedArr.clear();
    updateScan();
}

void QZ_BlueToothEngine::updateOneDeviceWithConnectStatus(const QString &name, int state)
{
    auto found = mAllDeviceInfo.find(name);
    if (found == mAllDeviceInfo.end())
        return;
    // Linking or stopping ends a row of reconnects. Status 1 keeps the count, since each retry
    // passes through it, and stamps the time from which the connect timeout is measured.
    if (state == 0 || state == 2)
        found->reconnect = 0;
    else if (state == 1)
        found->readyTime = QZ_Clock::currentMSecsSinceEpoch();
    found->connectStatus = state;
}

// The one scan runs while the adapter is on and some watch is connecting or connected.
void QZ_BlueToothEngine::updateScan()
{
    // While the adapter is off nothing is started or stopped; the PoweredOn report calls this
    // again.
    if (!mCentral || mCentral->state() != QZ_BleAdapterState::PoweredOn)
        return;
    const bool wanted = std::any_of(mAllDeviceInfo.cbegin(), mAllDeviceInfo.cend(),
                                    [](const QZ_AccompanyEntry &entry) { return entry.connectStatus != 0; });
    if (wanted && !mCentral->isScanning())
        mCentral->startScan();
    else if (!wanted && mCentral->isScanning())
        mCentral->stopScan();
}

QString QZ_BlueToothEngine::aboutWatch(const QString &name, const char *text, bool comma) const
{
    const QZ_AccompanyEntry *entry = entryOf(name);
    const QString wearName = entry ? entry->wearName : QString();
    // The name and the sentence joined as the language writes them (quoted, or as an owner).
    return QZ_Localizable::text(comma ? "\"%1\",%2" : "\"%1\"%2").arg(wearName, QZ_Localizable::text(text));
}

void QZ_BlueToothEngine::toastAbout(const QString &name, const char *text)
{
    QZ_Notifier::instance().showToast(aboutWatch(name, text, true));
}

// A request still outstanding for the watch is withdrawn, so nothing connects once the watch is
// given up or stopped.
void QZ_BlueToothEngine::withdrawRequests(const QString &name)
{
    // The iterator moves on only when nothing is erased, as erase() already returns the next
    // position. A non-empty list implies that mCentral exists.
    for (auto it = mWillConnectArr.begin(); it != mWillConnectArr.end();) {
        if (mPeripherals.value(*it).name != name) {
            ++it;
            continue;
        }
        mCentral->cancelPeripheralConnection(*it);
        it = mWillConnectArr.erase(it);
    }
}

bool QZ_BlueToothEngine::hasRequestFor(const QString &name) const
{
    return std::any_of(mWillConnectArr.cbegin(), mWillConnectArr.cend(),
                       [this, &name](QZ_BlePeripheral peripheral) { return mPeripherals.value(peripheral).name == name; });
}

void QZ_BlueToothEngine::showConnectOutTime(const QString &imei)
{
    const QString name = QZ_WatchBluetoothName::md5Tosubstring(imei);
    const QZ_AccompanyEntry *entry = entryOf(name);
    // Timers of earlier starts also end up here. A watch started at 0 s, stopped, and started
    // again at 5 s has a newer readyTime when the first timer fires: the timeout less 5 s has
    // passed, so only the second timer can fail it.
    if (!entry || entry->connectStatus != 1 || entry->readyTime == 0
        || QZ_Clock::currentMSecsSinceEpoch() - entry->readyTime < kConnectTimeoutMsecs)
        return;
    // Set before the requests are withdrawn, so that a link completing anyway is refused by
    // centralDidConnect().
    updateOneDeviceWithConnectStatus(name, 0);
    if (mCentral)
        withdrawRequests(name);
    // Not found where it was linked last: it may have come back at another address.
    mLinkedAddress.remove(name);
    toastAbout(name, "手表连接失败");
    postBlueNoitfication();
    updateScan();
}

void QZ_BlueToothEngine::centralDidUpdateState(QZ_BleAdapterState state)
{
    if (state == QZ_BleAdapterState::PoweredOn) {
        updateScan();
        return;
    }
    // Without a request or a link the central is kept. A watch that is only being searched for
    // stays at status 1, and scanning resumes if the adapter comes back before its timeout.
    if (state == QZ_BleAdapterState::Unknown || mAllDeviceInfo.isEmpty()
        || (mConnectedArr.isEmpty() && mWillConnectArr.isEmpty()))
        return;
    // Switched off during use: accompany mode has to be started again, on a new central.
    dropCentral();
    QZ_Notifier::instance().showToast(QZ_Localizable::text("打开手机蓝牙,定位更准确"));
    // Every entry goes back to off, including those still searching, because their scan ended with
    // the central.
    for (QZ_AccompanyEntry &entry : mAllDeviceInfo) {
        entry.connectStatus = 0;
        entry.reconnect = 0;
    }
    mWillConnectArr.clear();
    mConnectedArr.clear();
    postBlueNoitfication();
}

void QZ_BlueToothEngine::dropCentral()
{
    // Silenced first, so that the retired central cannot report into the state being cleared.
    // Moving it out leaves mCentral null, which makes the next start create a new one.
    mCentral->setDelegate(nullptr);
    // Not inside its own report: it goes on the next turn of the loop.
    mRetiredCentral = std::move(mCentral);
    QZ_Timing::singleShot(0, this, [this] { mRetiredCentral.reset(); });
    // These handles came from the retired central's reports and mean nothing to the next one.
    mPeripherals.clear();
}

void QZ_BlueToothEngine::centralDidDiscover(const QZ_BleAdvertisement &advertisement)
{
    // Most reports are of other peripherals: one lookup, nothing allocated.
    const auto found = mAllDeviceInfo.constFind(advertisement.name);
    if (found == mAllDeviceInfo.constEnd())
        return;
    // A linked watch's advertisements carry its signal; a stranger using its name moves nothing.
    if (isFromLinkedWatch(*found, advertisement)) {
        mDistance.noteReading(advertisement.name, advertisement.rssi, advertisement.seenMsecs);
        mRelay.relay(found->imei);
        return;
    }
    // Only a watch being connected is of interest, and a peripheral already asked for is not asked
    // for again.
    if (found->connectStatus != 1 || mWillConnectArr.contains(advertisement.peripheral))
        return;
    // An address is on record only after an earlier link. On a first start there is none, and the
    // first advertiser of the name is taken.
    const auto linked = mLinkedAddress.constFind(advertisement.name);
    if (linked != mLinkedAddress.constEnd() && *linked != advertisement.address)
        return; // another advertiser of the same name
    if (hasRequestFor(advertisement.name))
        return; // one request per watch, whoever else advertises its name
    // Stored before the request, because the connect, fail and disconnect reports carry only the
    // handle and find the watch's name through this map.
    mPeripherals.insert(advertisement.peripheral, advertisement);
    mWillConnectArr.append(advertisement.peripheral);
    mCentral->connectPeripheral(advertisement.peripheral);
}

void QZ_BlueToothEngine::centralDidConnect(QZ_BlePeripheral peripheral)
{
    // A handle that is not on record gives an empty advertisement; if its name has no entry, the
    // link is cancelled below.
    const QZ_BleAdvertisement seen = mPeripherals.value(peripheral);
    const QZ_AccompanyEntry *entry = entryOf(seen.name);
    mWillConnectArr.removeOne(peripheral);
    if (!entry || entry->connectStatus == 0) {
        // A link nobody waits for any more (stopped, timed out, given up, logged out).
        mCentral->cancelPeripheralConnection(peripheral);
        return;
    }
    updateOneDeviceWithConnectStatus(seen.name, 2);
    // A repeated connect report must not list the peripheral twice, or each tick would judge the
    // watch twice.
    if (!mConnectedArr.contains(peripheral))
        mConnectedArr.append(peripheral);
    mLinkedAddress.insert(seen.name, seen.address);
    // Far readings counted on an earlier link do not carry over to this one.
    mDistance.reset(seen.name);
    startReadRSSITimer();
    toastAbout(seen.name, "手表连接成功");
    postBlueNoitfication();
    updateScan();
}

void QZ_BlueToothEngine::centralDidFailToConnect(QZ_BlePeripheral peripheral, const QString &error)
{
    const QString name = mPeripherals.value(peripheral).name;
    const QZ_AccompanyEntry *entry = entryOf(name);
    if (!entry)
        return;
    qCDebug(lcAccompany).noquote() << "watch" << name << "did not connect:" << error;
    // A reported failure is final, even during a reconnect: the status drops to 0, and a reconnect
    // timer still pending finds nothing to continue.
    mWillConnectArr.removeOne(peripheral);
    mConnectedArr.removeOne(peripheral);
    mLinkedAddress.remove(name);
    if (entry->connectStatus != 0) {
        updateOneDeviceWithConnectStatus(name, 0);
        toastAbout(name, "手表连接失败");
    }
    postBlueNoitfication();
    updateScan();
}

void QZ_BlueToothEngine::centralDidDisconnect(QZ_BlePeripheral peripheral, const QString &error)
{
    Q_UNUSED(error)
    const QString name = mPeripherals.value(peripheral).name;
    const QZ_AccompanyEntry *entry = entryOf(name);
    if (!entry)
        return;
    // Both lists are tidied before the status is looked at, so a stopped watch leaves no handle
    // behind either.
    mWillConnectArr.removeOne(peripheral);
    mConnectedArr.removeOne(peripheral);
    if (entry->connectStatus == 0)
        return; // stopped, or given up
    // Linking sets the count back to 0, so each loss of an established link gets the full number
    // of attempts.
    if (entry->reconnect >= kMostReconnects) {
        oneDeviceDisconnect(name);
        return;
    }
    tryToReconnect(peripheral);
    postBlueNoitfication();
    QZ_AlertEnigne::shareQZAlert()->announceWatchEvent(aboutWatch(name, "手表连接断开,正在努力搜索", false),
                                                       QZ_AlertEnigne::Sound::Light);
}

void QZ_BlueToothEngine::tryToReconnect(QZ_BlePeripheral peripheral)
{
    const QString name = mPeripherals.value(peripheral).name;
    const QZ_AccompanyEntry *entry = entryOf(name);
    // Status 0 ends the chain, for example after a stop between two attempts. A handle still
    // listed already has a request running.
    if (!entry || entry->connectStatus == 0 || mWillConnectArr.contains(peripheral))
        return;
    // The known handle is asked for directly, without waiting for an advertisement. Being listed,
    // it also keeps centralDidDiscover() from making a second request for the watch.
    mWillConnectArr.append(peripheral);
    mCentral->connectPeripheral(peripheral);
    updateOneDeviceWithConnectStatus(name, 1);
    // Counted after the status change, which leaves the count alone for status 1.
    ++mAllDeviceInfo[name].reconnect;
    const quint64 run = mCentralRun;
    QZ_Timing::singleShot(kReconnectEveryMsecs, this, [this, peripheral, run] { reconnectAfter(peripheral, run); });
}

// Ends one attempt and decides on the next. The first attempt sets the count to 1; if
// kMostReconnects were 3, the timers would find 1, 2 and 3, and the third would give the watch up,
// so exactly that many attempts are made.
void QZ_BlueToothEngine::reconnectAfter(QZ_BlePeripheral peripheral, quint64 centralRun)
{
    if (centralRun != mCentralRun || !mCentral)
        return; // the central it was asked of is gone
    // The old request is removed first, because tryToReconnect() refuses a handle that is still
    // listed.
    if (mWillConnectArr.removeOne(peripheral))
        mCentral->cancelPeripheralConnection(peripheral);
    const QString name = mPeripherals.value(peripheral).name;
    const QZ_AccompanyEntry *entry = entryOf(name);
    // The watch linked in the meantime, or its entry was cleared by a reset.
    if (!entry || entry->connectStatus == 2)
        return;
    if (entry->reconnect >= kMostReconnects)
        oneDeviceDisconnect(name);
    else
        tryToReconnect(peripheral);
}

// Given up after the last attempt.
void QZ_BlueToothEngine::oneDeviceDisconnect(const QString &name)
{
    // Status 0 comes first, so that reports caused by withdrawing the requests do not start
    // another reconnect.
    updateOneDeviceWithConnectStatus(name, 0);
    withdrawRequests(name);
    // Not found where it was linked last: the next start takes it wherever it advertises.
    mLinkedAddress.remove(name);
    // The final loss sounds the alarm, whereas a loss that is still being retried uses the light
    // sound.
    QZ_AlertEnigne::shareQZAlert()->announceWatchEvent(aboutWatch(name, "手表连接断开", true),
                                                       QZ_AlertEnigne::Sound::Alarm);
    postBlueNoitfication();
    updateScan();
}
