/*
 * Simulates the central side of a Bluetooth LE adapter against a scripted world, without a radio.
 * A timer tick starts the connection requests whose peripheral is in reach and, while scanning,
 * reports the peripherals heard. An address moves from mRequests to mLinks when it connects, and
 * GATT calls check mLinks to choose between a real answer and a "not connected" error. The world
 * pushes its own changes in through adapterChanged, linkDropped and notified.
 */
#include "QZ_LoopbackBleCentral.h"

#include "QZ_Clock.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_Timing.h"


QZ_LoopbackBleCentral::QZ_LoopbackBleCentral(QZ_LoopbackBleWorld *world) : mWorld(world)
{
    // The tick runs whether or not a scan is on, because waiting connection requests are started
    // from it too.
    connect(&mTick, &QZ_Timer::timeout, this, &QZ_LoopbackBleCentral::tick);
    mTick.start(QZ_LoopbackBleWorld::kTickMsecs);
    const QZ_BleAdapterState initial = state();
    later([initial](QZ_BleCentralDelegate *delegate) { delegate->centralDidUpdateState(initial); });
}

QZ_LoopbackBleCentral::~QZ_LoopbackBleCentral()
{
    if (mWorld)
        mWorld->forget(this);
}

QZ_BleAdapterState QZ_LoopbackBleCentral::state() const
{
    return mWorld ? mWorld->adapterState() : QZ_BleAdapterState::Unsupported;
}

QString QZ_LoopbackBleCentral::unsupportedReason() const
{
    return state() == QZ_BleAdapterState::Unsupported ? QStringLiteral("the loopback world has no adapter") : QString();
}

// The delegate is read when the report runs, not when it is queued: one set right after
// construction still hears the initial state, and a report that finds none is dropped.
void QZ_LoopbackBleCentral::later(std::function<void(QZ_BleCentralDelegate *)> report)
{
    QZ_Timing::singleShot(0, this, [this, report = std::move(report)] {
        if (mDelegate)
            report(mDelegate);
    });
}

QZ_BlePeripheral QZ_LoopbackBleCentral::handleOf(const QString &address)
{
    auto found = mHandles.constFind(address);
    if (found != mHandles.constEnd())
        return *found;
    // Handles count up from 1: the first address gets 1, the second 2. They stay unique only
    // because entries are never erased, not even on a disconnect.
    const QZ_BlePeripheral handle = QZ_BlePeripheral(mHandles.size() + 1);
    mHandles.insert(address, handle);
    mAddresses.insert(handle, address);
    return handle;
}

void QZ_LoopbackBleCentral::startScan()
{
    mScanning = state() == QZ_BleAdapterState::PoweredOn;
}

void QZ_LoopbackBleCentral::stopScan()
{
    mScanning = false;
}

void QZ_LoopbackBleCentral::tick()
{
    // This check also guards mWorld: state() says Unsupported when the pointer is null, so the two
    // methods below can use it unchecked.
    if (state() != QZ_BleAdapterState::PoweredOn)
        return;
    startWaitingConnections();
    if (mScanning)
        advertise();
}

void QZ_LoopbackBleCentral::advertise()
{
    for (const QZ_ScriptedPeripheral &peripheral : mWorld->peripherals()) {
        const int rssi = mWorld->rssiNow(peripheral.address);
        if (rssi == 0)
            continue;
        QZ_BleAdvertisement advertisement{handleOf(peripheral.address), peripheral.name, peripheral.address, rssi,
                                          QZ_Clock::currentMSecsSinceEpoch()};
        later([advertisement](QZ_BleCentralDelegate *delegate) { delegate->centralDidDiscover(advertisement); });
    }
}

void QZ_LoopbackBleCentral::connectPeripheral(QZ_BlePeripheral peripheral)
{
    const QString address = addressOf(peripheral);
    // An unknown handle has an empty address and is ignored without a report. An address has at
    // most one request or link at a time.
    if (address.isEmpty() || mLinks.contains(address) || mRequests.contains(address))
        return;
    // With power on, the request is tried at once instead of up to a tick later.
    mRequests.insert(address, 0);
    if (state() == QZ_BleAdapterState::PoweredOn)
        startWaitingConnections();
}

// A request waits until its peripheral is in reach, then connects (or fails) after its delay.
void QZ_LoopbackBleCentral::startWaitingConnections()
{
    for (auto request = mRequests.begin(); request != mRequests.end(); ++request) {
        // rssiNow gives 0 for an address the world does not know, so past this check the
        // peripheral pointer is not null.
        if (request.value() != 0 || mWorld->rssiNow(request.key()) == 0)
            continue;
        const QZ_ScriptedPeripheral *scripted = mWorld->peripheral(request.key());
        // The number tells this attempt from a later one for the same address. If attempt 1 is
        // cancelled and the address asked for again as attempt 2, the timer of attempt 1 finds 2
        // and does nothing. A removed entry reads as 0, which matches no attempt.
        const quint64 number = mNextRequest++;
        request.value() = number;
        const QString address = request.key();
        // The outcome is fixed when the attempt starts; a change during the delay counts for the
        // next attempt only.
        const bool fails = scripted->failsToConnect;
        QZ_Timing::singleShot(scripted->connectDelayMsecs, this, [this, address, number, fails] {
            if (mRequests.value(address) != number)
                return; // withdrawn, or dropped with the adapter
            mRequests.remove(address);
            const QZ_BlePeripheral handle = handleOf(address);
            if (!mDelegate)
                return;
            if (fails) {
                mDelegate->centralDidFailToConnect(handle, QStringLiteral("the peripheral refused the connection"));
                return;
            }
            // The link is recorded before the report, because a delegate that calls
            // discoverServices from centralDidConnect would otherwise be told it is not connected.
            mLinks.insert(address);
            mDelegate->centralDidConnect(handle);
        });
    }
}

void QZ_LoopbackBleCentral::cancelPeripheralConnection(QZ_BlePeripheral peripheral)
{
    const QString address = addressOf(peripheral);
    mRequests.remove(address);
    if (!mLinks.remove(address))
        return;
    const QZ_ScriptedPeripheral *scripted = mWorld ? mWorld->peripheral(address) : nullptr;
    // The link is already gone; only the report waits. With a delay of 3000, isConnected is false
    // now and the delegate hears of it three seconds later, with an empty error.
    const qint64 delay = scripted ? scripted->disconnectReportDelayMsecs : 0;
    QZ_Timing::singleShot(delay, this, [this, peripheral] {
        if (mDelegate)
            mDelegate->centralDidDisconnect(peripheral, {});
    });
}

void QZ_LoopbackBleCentral::adapterChanged(QZ_BleAdapterState state)
{
    // Clearing mRequests also disarms attempts being timed, as their number is no longer found.
    // Links end here without centralDidDisconnect, so the delegate has to take the state report as
    // their end.
    if (state != QZ_BleAdapterState::PoweredOn) {
        mRequests.clear();
        mLinks.clear();
        mSubscriptions.clear();
        mScanning = false;
    }
    if (state == QZ_BleAdapterState::Unsupported)
        mWorld = nullptr;
    later([state](QZ_BleCentralDelegate *delegate) { delegate->centralDidUpdateState(state); });
}

void QZ_LoopbackBleCentral::linkDropped(const QString &address)
{
    // The world calls this on each of its centrals, so one without a link to the address stays
    // silent.
    if (!mLinks.remove(address))
        return;
    const QZ_BlePeripheral handle = handleOf(address);
    later([handle](QZ_BleCentralDelegate *delegate) {
        delegate->centralDidDisconnect(handle, QStringLiteral("the link was lost"));
    });
}

bool QZ_LoopbackBleCentral::isConnected(const QString &address) const
{
    return mLinks.contains(address);
}

QString QZ_LoopbackBleCentral::subscriptionKey(const QString &address, const QString &service, const QString &characteristic)
{
    return address + QLatin1Char('/') + service.toLower() + QLatin1Char('/') + characteristic.toLower();
}

void QZ_LoopbackBleCentral::discoverServices(QZ_BlePeripheral peripheral)
{
    const QString address = addressOf(peripheral);
    const QZ_ScriptedPeripheral *scripted = mWorld ? mWorld->peripheral(address) : nullptr;
    if (!scripted || !mLinks.contains(address)) {
        later([peripheral](QZ_BleCentralDelegate *delegate) {
            delegate->peripheralDidDiscoverServices(peripheral, {}, QStringLiteral("not connected"));
        });
        return;
    }
    // Nothing is reported in this case, so a caller waiting for an answer needs its own timeout.
    if (!scripted->answersServiceDiscovery)
        return;
    const QList<QZ_BleServiceInfo> services = scripted->services;
    later([peripheral, services](QZ_BleCentralDelegate *delegate) {
        delegate->peripheralDidDiscoverServices(peripheral, services, {});
    });
}

void QZ_LoopbackBleCentral::readValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic)
{
    const QString address = addressOf(peripheral);
    // A link implies that mWorld is set, because adapterChanged clears mLinks whenever it drops
    // the world. The value is taken now, not on delivery, and one that was not set reads as empty
    // without an error.
    const bool linked = mLinks.contains(address);
    const QByteArray value = linked ? mWorld->value(address, service, characteristic) : QByteArray();
    later([=](QZ_BleCentralDelegate *delegate) {
        delegate->peripheralDidUpdateValue(peripheral, service, characteristic, value,
                                           linked ? QString() : QStringLiteral("not connected"));
    });
}

void QZ_LoopbackBleCentral::setNotifyValue(QZ_BlePeripheral peripheral, const QString &service,
                                           const QString &characteristic, bool enabled)
{
    const QString address = addressOf(peripheral);
    const bool linked = mLinks.contains(address);
    // The subscription must be in place before the signal below: a peripheral may notify from
    // within its handler, as QZ_LoopbackStoryToy does, and notified() discards values whose key it
    // does not find.
    if (linked && enabled)
        mSubscriptions.insert(subscriptionKey(address, service, characteristic));
    else
        mSubscriptions.remove(subscriptionKey(address, service, characteristic));
    if (linked)
        emit mWorld->subscriptionChanged(address, characteristic, enabled);
    later([=](QZ_BleCentralDelegate *delegate) {
        delegate->peripheralDidUpdateNotificationState(peripheral, service, characteristic, linked && enabled,
                                                       linked ? QString() : QStringLiteral("not connected"));
    });
}

void QZ_LoopbackBleCentral::writeValue(QZ_BlePeripheral peripheral, const QString &service,
                                       const QString &characteristic, const QByteArray &value, QZ_BleWriteMode mode)
{
    const QString address = addressOf(peripheral);
    const bool linked = mLinks.contains(address);
    if (linked) {
        mWorld->recordWrite(address, value);
        mWorld->setValue(address, service, characteristic, value);
        emit mWorld->written(address, characteristic, value);
    }
    // The acknowledgement is queued before deliverWrite, so notifications that a responder sends
    // from there are queued behind it. Without a response mode, a write to an unlinked peripheral
    // gets no report.
    if (mode == QZ_BleWriteMode::WithResponse)
        later([=](QZ_BleCentralDelegate *delegate) {
            delegate->peripheralDidWriteValue(peripheral, service, characteristic,
                                              linked ? QString() : QStringLiteral("not connected"));
        });
    if (linked)
        mWorld->deliverWrite(address, service, characteristic, value);
}

void QZ_LoopbackBleCentral::notified(const QString &address, const QString &service, const QString &characteristic,
                                     const QByteArray &value)
{
    if (!mSubscriptions.contains(subscriptionKey(address, service, characteristic)))
        return;
    const QZ_BlePeripheral handle = handleOf(address);
    later([=](QZ_BleCentralDelegate *delegate) {
        delegate->peripheralDidUpdateValue(handle, service, characteristic, value, {});
    });
}
