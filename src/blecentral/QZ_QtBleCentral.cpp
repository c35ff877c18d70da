/*
 * Drives the Bluetooth adapter for a delegate: it scans, connects, lists services, and reads,
 * writes and subscribes to characteristics. A device heard in a scan gets a numeric handle, and
 * the calls on a peripheral find its link by that handle. A call starts a QtBluetooth operation
 * and returns; the answer comes back as a signal, which is turned into a delegate call and queued
 * through report(). The order is scan, connect, discover services, then read, write or notify,
 * since services are known only after discovery. Losing adapter power or closing a link drops its
 * controller and services but keeps the handle.
 */
#include "QZ_QtBleCentral.h"

#include <QDateTime>
#include <QDebug>
#include <QLoggingCategory>
#include <QLowEnergyDescriptor>
#include <QTimer>

namespace {
// Warnings and worse are logged by default; lower levels need the category switched on by a
// logging rule.
Q_LOGGING_CATEGORY(lcBle, "qz.ble", QtWarningMsg)

const char kNoAdapter[] = "Cannot find valid Bluetooth adapter.";

// The characteristic's client configuration: notifications on, or off.
const QByteArray kNotifyOn = QByteArray::fromHex("0100");
// The value is two bytes, low byte first, so 1 is sent as 01 00. The off value also serves when a
// descriptor write is confirmed, to tell which way the switch went.
const QByteArray kNotifyOff = QByteArray::fromHex("0000");
} // namespace

// On the early returns the local device or the agent stays null and the state is never PoweredOn.
// The other methods rely on that: they test the agent, or the state, before they touch either.
QZ_QtBleCentral::QZ_QtBleCentral()
{
    // Without an adapter every controller fails with InvalidBluetoothAdapterError and discovery
    // with the same reason: say so once and do nothing.
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        mUnsupportedReason = QString::fromLatin1(kNoAdapter);
        setState(QZ_BleAdapterState::Unsupported);
        return;
    }
    mLocal = std::make_unique<QBluetoothLocalDevice>();
    if (!mLocal->isValid()) {
        mUnsupportedReason = QString::fromLatin1(kNoAdapter);
        setState(QZ_BleAdapterState::Unsupported);
        return;
    }
    // Whatever is not powered off counts as on, so a change between connectable and discoverable
    // leaves the state as it is and makes no report.
    const auto modeToState = [](QBluetoothLocalDevice::HostMode mode) {
        return mode == QBluetoothLocalDevice::HostPoweredOff ? QZ_BleAdapterState::PoweredOff
                                                             : QZ_BleAdapterState::PoweredOn;
    };
    // The report of this first state is queued, so a delegate set after construction, but before
    // the event loop runs again, still receives it. The agent does not exist yet, which is one
    // reason setState() tests it.
    setState(modeToState(mLocal->hostMode()));
    connect(mLocal.get(), &QBluetoothLocalDevice::hostModeStateChanged, this,
            [this, modeToState](QBluetoothLocalDevice::HostMode mode) { setState(modeToState(mode)); });

    mAgent = std::make_unique<QBluetoothDeviceDiscoveryAgent>(mLocal->address());
    mAgent->setLowEnergyDiscoveryTimeout(0); // continuous, with each advertisement's signal
    // The first sight of a device and its later updates both lead to heard(), so the delegate gets
    // a device again with its new signal strength.
    connect(mAgent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QZ_QtBleCentral::heard);
    connect(mAgent.get(), &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo &device, QBluetoothDeviceInfo::Fields) { heard(device); });
    connect(mAgent.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] {
        qCWarning(lcBle).noquote() << "Bluetooth scan stopped:" << mAgent->errorString();
    });
}

QZ_QtBleCentral::~QZ_QtBleCentral()
{
    // Cleared first, so that signals raised while the scan and the links are shut down below reach
    // no delegate.
    mDelegate = nullptr;
    if (mAgent)
        mAgent->stop();
    for (auto &[handle, link] : mLinks)
        if (link.controller)
            link.controller->disconnectFromDevice();
}

void QZ_QtBleCentral::report(std::function<void(QZ_BleCentralDelegate *)> call)
{
    // Having this object as context drops the pending call if the central is destroyed first. The
    // delegate is read when the call is delivered, so one replaced or cleared in the meantime is
    // respected. What a call needs must be captured by value, as the caller's locals are gone by
    // then.
    QTimer::singleShot(0, this, [this, call = std::move(call)] {
        if (mDelegate)
            call(mDelegate);
    });
}

void QZ_QtBleCentral::setState(QZ_BleAdapterState state)
{
    // A repeated state is not reported. The state starts as Unknown, so the first real one always
    // passes.
    if (state == mState)
        return;
    mState = state;
    if (state != QZ_BleAdapterState::PoweredOn) {
        if (mAgent)
            mAgent->stop();
        // The services are children of the controller, so their pointers are cleared before it is
        // destroyed. The entry keeps its device, so the same handle can be connected again when
        // power returns.
        for (auto &[handle, link] : mLinks) {
            link.services.clear();
            link.controller.reset();
            link.connected = false;
        }
    }
    report([state](QZ_BleCentralDelegate *delegate) { delegate->centralDidUpdateState(state); });
}

void QZ_QtBleCentral::startScan()
{
    // Does nothing unless the adapter is on and the agent idle. A scan stopped by a power loss is
    // not resumed by setState(); the caller has to start it again.
    if (mState == QZ_BleAdapterState::PoweredOn && mAgent && !mAgent->isActive())
        mAgent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QZ_QtBleCentral::stopScan()
{
    if (mAgent)
        mAgent->stop();
}

bool QZ_QtBleCentral::isScanning() const
{
    return mAgent && mAgent->isActive();
}

// One address keeps one handle for the life of the central. Hearing it again only refreshes the
// stored device, which the next connection is made from.
QZ_BlePeripheral QZ_QtBleCentral::handleOf(const QBluetoothDeviceInfo &device)
{
    const QString address = device.address().toString();
    auto found = mHandles.constFind(address);
    if (found != mHandles.constEnd()) {
        mLinks[*found].device = device;
        return *found;
    }
    // Entries are never removed, so the count gives fresh numbers: the first address gets 1, the
    // second 2, and 0 is never given out.
    const QZ_BlePeripheral handle = QZ_BlePeripheral(mHandles.size() + 1);
    mHandles.insert(address, handle);
    mLinks[handle].device = device;
    return handle;
}

void QZ_QtBleCentral::heard(const QBluetoothDeviceInfo &device)
{
    // Devices that do not offer Low Energy are left out before they take up a handle.
    if (!(device.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const QZ_BleAdvertisement advertisement{handleOf(device), device.name(), device.address().toString(),
                                            int(device.rssi()), QDateTime::currentMSecsSinceEpoch()};
    // Called directly from the agent's signal and not through report(), hence the test of the
    // delegate here.
    if (mDelegate)
        mDelegate->centralDidDiscover(advertisement);
}

QZ_QtBleCentral::Link *QZ_QtBleCentral::linkOf(QZ_BlePeripheral peripheral)
{
    // Uses find() because the index operator would create an empty link for an unknown handle. The
    // pointer stays good when other links are added, as an unordered_map does not move its
    // elements.
    auto found = mLinks.find(peripheral);
    return found == mLinks.end() ? nullptr : &found->second;
}

void QZ_QtBleCentral::connectPeripheral(QZ_BlePeripheral peripheral)
{
    Link *link = linkOf(peripheral);
    // An unknown handle, an adapter that is not on, or a controller already held, whether
    // connecting or connected, makes the call a silent no-op.
    if (!link || link->controller || mState != QZ_BleAdapterState::PoweredOn)
        return;
    link->controller.reset(QLowEnergyController::createCentral(link->device, mLocal->address()));
    QLowEnergyController *controller = link->controller.get();
    // The handlers capture the handle and look the link up when they run, instead of holding a
    // pointer to it. They are all connected before connectToDevice(), so an early signal is not
    // missed.
    connect(controller, &QLowEnergyController::connected, this, [this, peripheral] {
        if (Link *link = linkOf(peripheral))
            link->connected = true;
        report([peripheral](QZ_BleCentralDelegate *delegate) { delegate->centralDidConnect(peripheral); });
    });
    connect(controller, &QLowEnergyController::disconnected, this, [this, peripheral] {
        closeLink(peripheral);
        report([peripheral](QZ_BleCentralDelegate *delegate) { delegate->centralDidDisconnect(peripheral, {}); });
    });
    connect(controller, &QLowEnergyController::errorOccurred, this, [this, peripheral, controller] {
        // The text and the connected flag are read before closeLink(), which clears the flag and
        // gives the controller up. The flag picks the report: an error while still connecting is a
        // failed connection, one after that a disconnection with its reason. As closeLink() also
        // cuts the controller's signals, a disconnected signal that follows the error is not
        // reported again.
        const QString error = controller->errorString();
        Link *link = linkOf(peripheral);
        const bool wasConnected = link && link->connected;
        closeLink(peripheral);
        report([peripheral, error, wasConnected](QZ_BleCentralDelegate *delegate) {
            if (wasConnected)
                delegate->centralDidDisconnect(peripheral, error);
            else
                delegate->centralDidFailToConnect(peripheral, error);
        });
    });
    connect(controller, &QLowEnergyController::discoveryFinished, this, [this, peripheral] { servicesFound(peripheral); });
    controller->connectToDevice();
}

// The controller goes on the next turn: it may be the one reporting.
void QZ_QtBleCentral::closeLink(QZ_BlePeripheral peripheral)
{
    Link *link = linkOf(peripheral);
    if (!link || !link->controller)
        return;
    // Cleared while the controller still lives, since the service objects are deleted along with
    // it.
    link->services.clear();
    link->connected = false;
    // Releasing it leaves the link without a controller at once, so connectPeripheral() can make a
    // new one before the old is deleted.
    QLowEnergyController *controller = link->controller.release();
    controller->disconnect(this);
    controller->deleteLater();
}

void QZ_QtBleCentral::cancelPeripheralConnection(QZ_BlePeripheral peripheral)
{
    Link *link = linkOf(peripheral);
    if (!link || !link->controller)
        return;
    // Read first because closeLink() resets it. That call also cuts off a disconnected signal that
    // arrives later, so the report below takes its place; for a link that was never up this method
    // makes none.
    const bool wasConnected = link->connected;
    link->controller->disconnectFromDevice();
    closeLink(peripheral);
    if (wasConnected)
        report([peripheral](QZ_BleCentralDelegate *delegate) { delegate->centralDidDisconnect(peripheral, {}); });
}

void QZ_QtBleCentral::discoverServices(QZ_BlePeripheral peripheral)
{
    Link *link = linkOf(peripheral);
    if (!link || !link->connected) {
        report([peripheral](QZ_BleCentralDelegate *delegate) {
            delegate->peripheralDidDiscoverServices(peripheral, {}, QStringLiteral("not connected"));
        });
        return;
    }
    // The controller needs no test of its own: the connected flag is cleared wherever the
    // controller is dropped.
    link->controller->discoverServices();
}

// Each service's characteristics are read before the services are reported.
void QZ_QtBleCentral::servicesFound(QZ_BlePeripheral peripheral)
{
    Link *link = linkOf(peripheral);
    if (!link || !link->controller)
        return;
    const QList<QBluetoothUuid> uuids = link->controller->services();
    for (const QBluetoothUuid &uuid : uuids) {
        // The controller becomes the service's parent and deletes it, so the link's table holds
        // plain pointers. Null means no object could be made for that service, and it is skipped.
        QLowEnergyService *service = link->controller->createServiceObject(uuid, link->controller.get());
        if (!service)
            continue;
        // The key is the UUID in lower case without braces, the same form serviceOf() searches
        // for. The signals are connected before the details are requested, so that no change of
        // state is missed.
        link->services.insert(uuid.toString(QUuid::WithoutBraces).toLower(), service);
        watchService(peripheral, service);
        service->discoverDetails();
    }
    // With no services there is no state change to wait for, so the empty result is reported from
    // here.
    if (uuids.isEmpty())
        report([peripheral](QZ_BleCentralDelegate *delegate) { delegate->peripheralDidDiscoverServices(peripheral, {}, {}); });
}

void QZ_QtBleCentral::watchService(QZ_BlePeripheral peripheral, QLowEnergyService *service)
{
    const QString serviceUuid = service->serviceUuid().toString(QUuid::WithoutBraces).toLower();
    // Runs on a state change of one service but looks at all of the link's. With three services,
    // the first two to finish return early, and the third sends one report covering all three.
    connect(service, &QLowEnergyService::stateChanged, this, [this, peripheral](QLowEnergyService::ServiceState) {
        Link *link = linkOf(peripheral);
        if (!link)
            return;
        QList<QZ_BleServiceInfo> infos;
        for (QLowEnergyService *each : std::as_const(link->services)) {
            if (each->state() != QLowEnergyService::RemoteServiceDiscovered)
                return; // not all of them yet
            QZ_BleServiceInfo info{each->serviceUuid().toString(QUuid::WithoutBraces).toLower(), {}};
            for (const QLowEnergyCharacteristic &characteristic : each->characteristics()) {
                const auto properties = characteristic.properties();
                // Notify and Indicate are merged into the last flag, so the delegate cannot tell
                // which of them a characteristic offers.
                info.characteristics.append({characteristic.uuid().toString(QUuid::WithoutBraces).toLower(),
                                             bool(properties & QLowEnergyCharacteristic::Read),
                                             bool(properties & QLowEnergyCharacteristic::Write),
                                             bool(properties & QLowEnergyCharacteristic::WriteNoResponse),
                                             bool(properties & (QLowEnergyCharacteristic::Notify
                                                                | QLowEnergyCharacteristic::Indicate))});
            }
            infos.append(info);
        }
        report([peripheral, infos](QZ_BleCentralDelegate *delegate) {
            delegate->peripheralDidDiscoverServices(peripheral, infos, {});
        });
    });
    const auto uuidOf = [](const QLowEnergyCharacteristic &c) { return c.uuid().toString(QUuid::WithoutBraces).toLower(); };
    connect(service, &QLowEnergyService::characteristicRead, this,
            [this, peripheral, serviceUuid, uuidOf](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                const QString uuid = uuidOf(c);
                report([=](QZ_BleCentralDelegate *d) { d->peripheralDidUpdateValue(peripheral, serviceUuid, uuid, value, {}); });
            });
    // A pushed value takes the same delegate call as the answer to a read, so the receiver sees no
    // difference between them.
    connect(service, &QLowEnergyService::characteristicChanged, this,
            [this, peripheral, serviceUuid, uuidOf](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                const QString uuid = uuidOf(c);
                report([=](QZ_BleCentralDelegate *d) { d->peripheralDidUpdateValue(peripheral, serviceUuid, uuid, value, {}); });
            });
    connect(service, &QLowEnergyService::characteristicWritten, this,
            [this, peripheral, serviceUuid, uuidOf](const QLowEnergyCharacteristic &c, const QByteArray &) {
                const QString uuid = uuidOf(c);
                report([=](QZ_BleCentralDelegate *d) { d->peripheralDidWriteValue(peripheral, serviceUuid, uuid, {}); });
            });
    connect(service, &QLowEnergyService::descriptorWritten, this,
            [this, peripheral, serviceUuid, service, uuidOf](const QLowEnergyDescriptor &descriptor, const QByteArray &value) {
                if (descriptor.type() != QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)
                    return;
                QString uuid;
                // The signal names the descriptor but not its characteristic, so the owner is
                // found by comparing configuration descriptors. The UUID stays empty if none
                // matches.
                for (const QLowEnergyCharacteristic &c : service->characteristics())
                    if (c.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration) == descriptor)
                        uuid = uuidOf(c);
                const bool on = value != kNotifyOff;
                report([=](QZ_BleCentralDelegate *d) {
                    d->peripheralDidUpdateNotificationState(peripheral, serviceUuid, uuid, on, {});
                });
            });
    // QtBluetooth names the failed operation's kind, not its characteristic.
    connect(service, &QLowEnergyService::errorOccurred, this, [this, peripheral, serviceUuid](QLowEnergyService::ServiceError error) {
        // The text carries the numeric error code. Each case below uses the delegate call that a
        // success of the same operation would have made, with an empty characteristic because it
        // is not known here.
        const QString text = QStringLiteral("GATT error %1").arg(int(error));
        report([=](QZ_BleCentralDelegate *d) {
            switch (error) {
            case QLowEnergyService::CharacteristicReadError:
                d->peripheralDidUpdateValue(peripheral, serviceUuid, {}, {}, text);
                break;
            case QLowEnergyService::CharacteristicWriteError:
                d->peripheralDidWriteValue(peripheral, serviceUuid, {}, text);
                break;
            case QLowEnergyService::DescriptorWriteError:
                d->peripheralDidUpdateNotificationState(peripheral, serviceUuid, {}, false, text);
                break;
            default:
                break;
            }
        });
    });
}

QLowEnergyService *QZ_QtBleCentral::serviceOf(QZ_BlePeripheral peripheral, const QString &service)
{
    Link *link = linkOf(peripheral);
    // Null stands for an unknown handle, a link that is not up, or a service that was not found.
    // The three callers treat it like a missing characteristic.
    return link && link->connected ? link->services.value(service.toLower()) : nullptr;
}

void QZ_QtBleCentral::readValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic)
{
    QLowEnergyService *gatt = serviceOf(peripheral, service);
    // A missing service yields a default, invalid characteristic, so the one test below covers
    // both cases. On success the value arrives later through the characteristicRead signal.
    const QLowEnergyCharacteristic found = gatt ? gatt->characteristic(QBluetoothUuid(characteristic)) : QLowEnergyCharacteristic();
    if (!found.isValid()) {
        report([=](QZ_BleCentralDelegate *d) {
            d->peripheralDidUpdateValue(peripheral, service, characteristic, {}, QStringLiteral("no such characteristic"));
        });
        return;
    }
    gatt->readCharacteristic(found);
}

void QZ_QtBleCentral::setNotifyValue(QZ_BlePeripheral peripheral, const QString &service,
                                     const QString &characteristic, bool enabled)
{
    QLowEnergyService *gatt = serviceOf(peripheral, service);
    const QLowEnergyCharacteristic found = gatt ? gatt->characteristic(QBluetoothUuid(characteristic)) : QLowEnergyCharacteristic();
    // An invalid characteristic has no valid descriptor either, so a missing link, service,
    // characteristic or configuration all end in the one error report below.
    const QLowEnergyDescriptor configuration =
        found.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
    if (!configuration.isValid()) {
        report([=](QZ_BleCentralDelegate *d) {
            d->peripheralDidUpdateNotificationState(peripheral, service, characteristic, false,
                                                    QStringLiteral("the characteristic cannot notify"));
        });
        return;
    }
    // The new state is reported when the descriptor write is confirmed, not here.
    gatt->writeDescriptor(configuration, enabled ? kNotifyOn : kNotifyOff);
}

void QZ_QtBleCentral::writeValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                                 const QByteArray &value, QZ_BleWriteMode mode)
{
    QLowEnergyService *gatt = serviceOf(peripheral, service);
    const QLowEnergyCharacteristic found = gatt ? gatt->characteristic(QBluetoothUuid(characteristic)) : QLowEnergyCharacteristic();
    if (!found.isValid()) {
        // A write without response never gets an answer, so its failure is dropped silently too.
        // With a response, success is reported from the characteristicWritten signal.
        if (mode == QZ_BleWriteMode::WithResponse)
            report([=](QZ_BleCentralDelegate *d) {
                d->peripheralDidWriteValue(peripheral, service, characteristic, QStringLiteral("no such characteristic"));
            });
        return;
    }
    gatt->writeCharacteristic(found, value,
                              mode == QZ_BleWriteMode::WithResponse ? QLowEnergyService::WriteWithResponse
                                                                   : QLowEnergyService::WriteWithoutResponse);
}

// The entry the application looks up with the first central it makes.
extern "C" Q_DECL_EXPORT QZ_BleCentral *qz_createBleCentral()
{
    // C linkage keeps the exported name unmangled, so it can be looked up as a plain string.
    // Nothing here keeps the pointer; the caller owns the object.
    return new QZ_QtBleCentral;
}
