/*
 * Keeps the shared state of a simulated Bluetooth LE environment: peripherals, their signal over
 * time, stored characteristic values and the centrals listening. Centrals ask rssiNow whether a
 * peripheral can be heard or connected, while dropped links, adapter states and notifications are
 * pushed to the centrals in mCentrals. A central's write goes on to the responder set for that
 * address, which can answer through notify. Reach is decided in rssiNow alone, from the adapter,
 * setInReach, the absence after a drop and the signal timeline.
 */
#include "QZ_LoopbackBleWorld.h"

#include "QZ_Clock.h"
#include "QZ_LoopbackBleCentral.h"
#include "QZ_ScriptedDfuBootLoader.h"
#include "QZ_ScriptedWatchApplication.h"

#include <QJsonArray>

#include <algorithm>
#include <utility>

QZ_LoopbackBleWorld::QZ_LoopbackBleWorld(QObject *parent)
    : QObject(parent), mStartMsecs(QZ_Clock::currentMSecsSinceEpoch())
{
}

QZ_LoopbackBleWorld::~QZ_LoopbackBleWorld()
{
    // Centrals outliving their world go quiet rather than reach a dead one.
    for (QZ_LoopbackBleCentral *central : std::as_const(mCentrals))
        central->adapterChanged(QZ_BleAdapterState::Unsupported);
}

namespace {
QZ_ScriptedPeripheral peripheralOf(const QJsonObject &object)
{
    QZ_ScriptedPeripheral peripheral;
    peripheral.name = object.value(QStringLiteral("name")).toString();
    peripheral.address = object.value(QStringLiteral("address")).toString();
    // A step without an rssi reads as 0 and so puts the peripheral out of reach from then on.
    for (const QJsonValue &step : object.value(QStringLiteral("rssi")).toArray())
        peripheral.rssiTimeline.append({qint64(step[QStringLiteral("at")].toDouble()), step[QStringLiteral("rssi")].toInt()});
    peripheral.connectDelayMsecs = qint64(object.value(QStringLiteral("connectMsecs")).toDouble(500));
    peripheral.failsToConnect = object.value(QStringLiteral("failsToConnect")).toBool();
    peripheral.dropsLinkForMsecs = qint64(object.value(QStringLiteral("dropsLinkForMsecs")).toDouble());
    return peripheral;
}
} // namespace

std::unique_ptr<QZ_LoopbackBleWorld> QZ_LoopbackBleWorld::fromJson(const QJsonObject &script)
{
    auto world = std::make_unique<QZ_LoopbackBleWorld>();
    for (const QJsonValue &entry : script.value(QStringLiteral("peripherals")).toArray()) {
        const QJsonObject object = entry.toObject();
        const QZ_ScriptedPeripheral peripheral = peripheralOf(object);
        if (peripheral.name.isEmpty() || peripheral.address.isEmpty())
            continue;
        if (object.value(QStringLiteral("application")).isObject())
            world->addScriptedWatch(peripheral, object.value(QStringLiteral("application")).toObject(),
                                    object.value(QStringLiteral("bootLoader")).toObject());
        else
            world->addPeripheral(peripheral);
    }
    return world;
}

// The fields of air are copied into the script of the watch application instead of being added to
// mPeripherals here. The objects made are owned by mScriptedResponders.
void QZ_LoopbackBleWorld::addScriptedWatch(const QZ_ScriptedPeripheral &air, const QJsonObject &application,
                                          const QJsonObject &bootLoader)
{
    QZ_ScriptedWatchApplication::Script script;
    script.imei = application.value(QStringLiteral("imei")).toString();
    script.name = air.name;
    script.address = air.address;
    script.version = application.value(QStringLiteral("version")).toString(script.version);
    script.rssiTimeline = air.rssiTimeline;
    script.connectDelayMsecs = air.connectDelayMsecs;
    script.dropsLinkForMsecs = air.dropsLinkForMsecs;
    const QString bootAddress = bootLoader.value(QStringLiteral("address")).toString();
    if (!bootAddress.isEmpty()) {
        script.bootLoaderAddress = bootAddress;
        QZ_DfuBootLoaderSwitches switches;
        // A negative delay counts as 0.
        switches.receiptDelayMsecs = qMax<qint64>(0, qint64(bootLoader.value(QStringLiteral("receiptDelayMsecs")).toDouble()));
        const QByteArray image = QByteArray::fromBase64(bootLoader.value(QStringLiteral("expectedImage")).toString().toLatin1());
        mScriptedResponders.push_back(std::make_unique<QZ_ScriptedDfuBootLoader>(this, bootAddress, image, switches));
    }
    mScriptedResponders.push_back(std::make_unique<QZ_ScriptedWatchApplication>(this, script));
}

void QZ_LoopbackBleWorld::addPeripheral(const QZ_ScriptedPeripheral &peripheral)
{
    mPeripherals.append(peripheral);
}

std::unique_ptr<QZ_BleCentral> QZ_LoopbackBleWorld::makeCentral()
{
    auto central = std::make_unique<QZ_LoopbackBleCentral>(this);
    // The caller owns the central; the list holds a plain pointer, which the central's destructor
    // takes out through forget() while it still has its world.
    mCentrals.append(central.get());
    return central;
}

void QZ_LoopbackBleWorld::setAdapterState(QZ_BleAdapterState state)
{
    if (state == mAdapter)
        return;
    // Stored before the centrals are told, because their state() reads it back from the world.
    mAdapter = state;
    for (QZ_LoopbackBleCentral *central : QList<QZ_LoopbackBleCentral *>(mCentrals))
        central->adapterChanged(state);
}

void QZ_LoopbackBleWorld::dropLinks(const QString &address)
{
    const qint64 now = QZ_Clock::currentMSecsSinceEpoch();
    for (const QZ_ScriptedPeripheral &peripheral : std::as_const(mPeripherals)) {
        // Without an address, peripherals with a drop time of 0 or less are passed over; with one,
        // only the match is dropped, even if its time is 0.
        if (address.isEmpty() ? peripheral.dropsLinkForMsecs <= 0 : peripheral.address != address)
            continue;
        // Set before the links drop, so that a reconnect has to wait. Dropped at clock 10000 for
        // 3000 msecs, the peripheral reads 0 up to 12999 and is back at 13000; with 0 msecs it is
        // back at once.
        mAbsentUntil.insert(peripheral.address, now + peripheral.dropsLinkForMsecs);
        for (QZ_LoopbackBleCentral *central : QList<QZ_LoopbackBleCentral *>(mCentrals))
            central->linkDropped(peripheral.address);
    }
}

void QZ_LoopbackBleWorld::setInReach(const QString &address, bool inReach)
{
    // Lifts only this block; an absence left by dropLinks still runs its time.
    if (inReach) {
        mOutOfReach.remove(address);
        return;
    }
    mOutOfReach.insert(address);
    for (QZ_LoopbackBleCentral *central : QList<QZ_LoopbackBleCentral *>(mCentrals))
        central->linkDropped(address);
}

void QZ_LoopbackBleWorld::setFailsToConnect(const QString &address, bool fails)
{
    for (QZ_ScriptedPeripheral &peripheral : mPeripherals)
        if (peripheral.address == address)
            peripheral.failsToConnect = fails;
}

bool QZ_LoopbackBleWorld::isLinked(const QString &address) const
{
    return std::any_of(mCentrals.cbegin(), mCentrals.cend(),
                       [&address](const QZ_LoopbackBleCentral *central) { return central->isConnected(address); });
}

bool QZ_LoopbackBleWorld::hasRequest(const QString &address) const
{
    return std::any_of(mCentrals.cbegin(), mCentrals.cend(),
                       [&address](const QZ_LoopbackBleCentral *central) { return central->hasRequest(address); });
}

// Lower case lets a value stored under one spelling of a UUID be read under another; the address
// has to match exactly.
QString QZ_LoopbackBleWorld::valueKey(const QString &address, const QString &service, const QString &characteristic)
{
    return address + QLatin1Char('/') + service.toLower() + QLatin1Char('/') + characteristic.toLower();
}

void QZ_LoopbackBleWorld::setValue(const QString &address, const QString &service, const QString &characteristic,
                                   const QByteArray &value)
{
    mValues.insert(valueKey(address, service, characteristic), value);
}

QByteArray QZ_LoopbackBleWorld::value(const QString &address, const QString &service, const QString &characteristic) const
{
    return mValues.value(valueKey(address, service, characteristic));
}

void QZ_LoopbackBleWorld::notify(const QString &address, const QString &service, const QString &characteristic,
                                 const QByteArray &value)
{
    // Stored even when nobody is subscribed, so a later read returns the last notified value.
    setValue(address, service, characteristic, value);
    for (QZ_LoopbackBleCentral *central : QList<QZ_LoopbackBleCentral *>(mCentrals))
        central->notified(address, service, characteristic, value);
}

// The pointer goes into mPeripherals and is good only until that list changes, so it should be
// used at once and not kept. If two entries share an address, the first is returned.
const QZ_ScriptedPeripheral *QZ_LoopbackBleWorld::peripheral(const QString &address) const
{
    for (const QZ_ScriptedPeripheral &peripheral : mPeripherals)
        if (peripheral.address == address)
            return &peripheral;
    return nullptr;
}

// Adds a step at the present time, counted from the world's start: at clock 6000 in a world
// started at 1000 it is {5000, rssi}. Being last in the list, it also overrides scripted steps
// that fall due later.
void QZ_LoopbackBleWorld::setSignal(const QString &address, int rssi)
{
    for (QZ_ScriptedPeripheral &scripted : mPeripherals)
        if (scripted.address == address)
            scripted.rssiTimeline.append({QZ_Clock::currentMSecsSinceEpoch() - mStartMsecs, rssi});
}

int QZ_LoopbackBleWorld::rssiNow(const QString &address) const
{
    const QZ_ScriptedPeripheral *scripted = peripheral(address);
    if (!scripted || mAdapter != QZ_BleAdapterState::PoweredOn)
        return 0;
    const qint64 now = QZ_Clock::currentMSecsSinceEpoch();
    if (mOutOfReach.contains(address) || now < mAbsentUntil.value(address, 0))
        return 0;
    int rssi = -60;
    // The last step in list order whose time has come wins, so a scripted timeline should ascend.
    // With {0, -50}, {5000, 0}, {8000, -70}, the result is -50 after 4 seconds, 0 after 6 and -70
    // after 9. Before the first step the default of -60 holds.
    for (const QZ_ScriptedPeripheral::Signal &step : scripted->rssiTimeline)
        if (step.atMsecs <= now - mStartMsecs)
            rssi = step.rssi;
    return rssi;
}

void QZ_LoopbackBleWorld::setResponder(const QString &address, QZ_LoopbackGattResponder *responder)
{
    if (responder)
        mResponders.insert(address, responder);
    else
        mResponders.remove(address);
}

void QZ_LoopbackBleWorld::deliverWrite(const QString &address, const QString &service, const QString &characteristic,
                                       const QByteArray &value)
{
    // With no responder set the write ends here; the central has already recorded it and stored
    // the value.
    if (QZ_LoopbackGattResponder *responder = mResponders.value(address))
        responder->didReceiveWrite(service, characteristic, value);
}
