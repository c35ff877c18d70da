/*
 * Wraps one central made by the installed source: public calls go down to it, and its delegate
 * callbacks come back up as Qt signals. Callbacks that change the connected, service or notifying
 * records do so before they emit, so a slot already sees the new state. cleanup() is the reader of
 * those records, and it finds a characteristic only after a successful service discovery and a
 * confirmed notification. Without a central the commands are silently dropped.
 */
#include "GVXBluetoothManager.h"

#include "QZ_FirmwareLog.h"

#include <QDebug>

GVXBluetoothManager::GVXBluetoothManager(QObject *parent) : QObject(parent)
{
    // Either step may yield nothing: no source installed, or a source that returns no central.
    // mCentral then stays null, which is why each operation tests it.
    if (QZ_BleCentralSource *source = QZ_BleCentralSource::installed())
        mCentral = source->makeCentral();
    if (mCentral)
        mCentral->setDelegate(this);
}

GVXBluetoothManager::~GVXBluetoothManager()
{
    // The delegate is cleared before the members are destroyed, so a report raised while the
    // central goes down does not reach a half-destroyed manager.
    if (mCentral)
        mCentral->setDelegate(nullptr);
}

QZ_BleAdapterState GVXBluetoothManager::state() const
{
    // No central reads the same as an adapter that cannot do Bluetooth LE, so callers need one
    // test for both.
    return mCentral ? mCentral->state() : QZ_BleAdapterState::Unsupported;
}

void GVXBluetoothManager::scanUUID()
{
    if (mCentral)
        mCentral->startScan();
}

void GVXBluetoothManager::stopScan()
{
    if (mCentral)
        mCentral->stopScan();
}

void GVXBluetoothManager::connectPeripheral(QZ_BlePeripheral peripheral)
{
    if (mCentral && peripheral)
        mCentral->connectPeripheral(peripheral);
}

void GVXBluetoothManager::disConnect(QZ_BlePeripheral peripheral)
{
    if (!mCentral || !peripheral)
        return;
    qCDebug(lcFirmware, "disConnect start");
    mCentral->cancelPeripheralConnection(peripheral);
}

void GVXBluetoothManager::discoverServices(QZ_BlePeripheral peripheral)
{
    if (mCentral)
        mCentral->discoverServices(peripheral);
}

void GVXBluetoothManager::readValue(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic)
{
    if (mCentral)
        mCentral->readValue(peripheral, service, characteristic);
}

void GVXBluetoothManager::setNotifyValue(QZ_BlePeripheral peripheral, const QString &service,
                                         const QString &characteristic, bool enabled)
{
    if (mCentral)
        mCentral->setNotifyValue(peripheral, service, characteristic, enabled);
}

void GVXBluetoothManager::writeChar(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic,
                                    const QByteArray &data, QZ_BleWriteMode mode)
{
    // An empty characteristic sends nothing, so no didWriteValueForCharacteristic follows for that
    // call.
    if (mCentral && !characteristic.isEmpty())
        mCentral->writeValue(peripheral, service, characteristic, data, mode);
}

QString GVXBluetoothManager::notifyKey(QZ_BlePeripheral peripheral, const QString &service, const QString &characteristic)
{
    // UUIDs are lower-cased so that a report and a lookup match whatever case each uses.
    // Peripheral 12 with 180D and 2A37 gives "12/180d/2a37"; the number comes first so that a
    // disconnect can drop a peripheral's keys by prefix.
    return QString::number(peripheral) + QLatin1Char('/') + service.toLower() + QLatin1Char('/') + characteristic.toLower();
}

void GVXBluetoothManager::cleanup(QZ_BlePeripheral peripheral, const QString &readUuid)
{
    if (!mCentral || !mConnected.contains(peripheral))
        return;
    // With no discovered services the loop has nothing to visit and the link is dropped below.
    for (const QZ_BleServiceInfo &service : mServices.value(peripheral)) {
        for (const QZ_BleCharacteristicInfo &characteristic : service.characteristics) {
            if (characteristic.uuid.compare(readUuid, Qt::CaseInsensitive) == 0
                && mNotifying.contains(notifyKey(peripheral, service.uuid, characteristic.uuid))) {
                // The key stays in mNotifying until the central reports the new state, so a second
                // cleanup() before that report asks for the switch-off again instead of dropping
                // the link.
                mCentral->setNotifyValue(peripheral, service.uuid, characteristic.uuid, false);
                return;
            }
        }
    }
    mCentral->cancelPeripheralConnection(peripheral);
}

void GVXBluetoothManager::centralDidUpdateState(QZ_BleAdapterState state)
{
    // Links and notifications do not outlive the adapter's powered state. They are forgotten
    // without a didDisconnectPeripheral from here, and cleanup() ignores those peripherals until
    // they connect again.
    if (state != QZ_BleAdapterState::PoweredOn) {
        mConnected.clear();
        mNotifying.clear();
    }
    emit didUpdateCentralManagerState(state);
}

void GVXBluetoothManager::centralDidDiscover(const QZ_BleAdvertisement &advertisement)
{
    emit didDiscoverPeripheral(advertisement);
}

void GVXBluetoothManager::centralDidConnect(QZ_BlePeripheral peripheral)
{
    mConnected.insert(peripheral);
    emit didConnectPeripheral(peripheral);
}

void GVXBluetoothManager::centralDidFailToConnect(QZ_BlePeripheral peripheral, const QString &error)
{
    emit didFailToConnectPeripheral(peripheral, error);
}

void GVXBluetoothManager::centralDidDisconnect(QZ_BlePeripheral peripheral, const QString &error)
{
    mConnected.remove(peripheral);
    mServices.remove(peripheral);
    // The slash is part of the prefix: "12/" leaves the keys of peripheral 123 alone.
    const QString prefix = QString::number(peripheral) + QLatin1Char('/');
    mNotifying.removeIf([&prefix](const QString &key) { return key.startsWith(prefix); });
    emit didDisconnectPeripheral(peripheral, error);
}

void GVXBluetoothManager::peripheralDidDiscoverServices(QZ_BlePeripheral peripheral,
                                                        const QList<QZ_BleServiceInfo> &services, const QString &error)
{
    // A failed discovery keeps the services found earlier, while the signal below carries an empty
    // list and the error.
    if (error.isEmpty())
        mServices.insert(peripheral, services);
    emit didDiscoverServices(peripheral, error.isEmpty() ? services : QList<QZ_BleServiceInfo>(), error);
    // The central finds a service's characteristics with the service itself.
    if (error.isEmpty())
        for (const QZ_BleServiceInfo &service : services)
            emit didDiscoverCharacteristicsForService(peripheral, service, {});
}

void GVXBluetoothManager::peripheralDidUpdateValue(QZ_BlePeripheral peripheral, const QString &service,
                                                   const QString &characteristic, const QByteArray &value,
                                                   const QString &error)
{
    emit didUpdateValueForCharacteristic(peripheral, service, characteristic, value, error);
}

void GVXBluetoothManager::peripheralDidUpdateNotificationState(QZ_BlePeripheral peripheral, const QString &service,
                                                               const QString &characteristic, bool notifying,
                                                               const QString &error)
{
    // Only an error-free report of notifying adds the key; every other report removes it.
    if (error.isEmpty() && notifying)
        mNotifying.insert(notifyKey(peripheral, service, characteristic));
    else
        mNotifying.remove(notifyKey(peripheral, service, characteristic));
    emit didUpdateNotificationStateForCharacteristic(peripheral, service, characteristic, notifying, error);
}

void GVXBluetoothManager::peripheralDidWriteValue(QZ_BlePeripheral peripheral, const QString &service,
                                                  const QString &characteristic, const QString &error)
{
    emit didWriteValueForCharacteristic(peripheral, service, characteristic, error);
}
