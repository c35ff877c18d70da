/*
 * Holds the bound watches, the current watch and the watch being edited behind one mutex that
 * every public method takes. The current watch is a copy of a record, not a position in the list,
 * so each change to the list also has to bring that copy up to date. Lists are edited as local
 * copies and then assigned, which leaves snapshots already handed out untouched.
 */
#include "QZ_DeviceListStore.h"

#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

namespace {
using QZ_SocketKeys::kImei;
using QZ_SocketKeys::kWearID;

QString imeiOf(const QVariant &device)
{
    return QZ_WearerKey::keyOf(device.toMap().value(kImei));
}

// Records of the login reply carry no wearer id yet; they never match one.
bool hasWearId(const QVariantMap &device, qint64 wearId)
{
    const QVariant own = device.value(kWearID);
    if (!QZ_WearerKey::isNumber(own) && !QZ_WearerKey::isText(own))
        return false;
    return QZ_WearerKey::int64Of(own) == wearId;
}
} // namespace

QVariantList QZ_DeviceListStore::snapshot() const
{
    QMutexLocker lock(&mLock);
    return mDevices;
}

int QZ_DeviceListStore::count() const
{
    QMutexLocker lock(&mLock);
    return int(mDevices.size());
}

QVariantMap QZ_DeviceListStore::current() const
{
    QMutexLocker lock(&mLock);
    return mCurrent;
}

void QZ_DeviceListStore::setCurrent(const QVariantMap &device)
{
    QMutexLocker lock(&mLock);
    mCurrent = device;
}

QVariantMap QZ_DeviceListStore::newDevice() const
{
    QMutexLocker lock(&mLock);
    return mNew;
}

void QZ_DeviceListStore::setNewDevice(const QVariantMap &device)
{
    QMutexLocker lock(&mLock);
    mNew = device;
}

void QZ_DeviceListStore::replaceAll(const QVariantList &devices)
{
    QMutexLocker lock(&mLock);
    mDevices = devices;
    // With no current watch, replacing the list does not choose one; that is left to
    // ensureCurrent.
    if (mCurrent.isEmpty())
        return;
    const QString currentImei = imeiOf(mCurrent);
    QVariantMap follower;
    for (const QVariant &device : devices) {
        // The first record with the same imei wins, and its new contents become the current watch,
        // so no old values linger there.
        if (imeiOf(device) == currentImei) {
            follower = device.toMap();
            break;
        }
    }
    mCurrent = follower;
}

QZ_DeviceListStore::MergeResult QZ_DeviceListStore::mergeOne(const QVariantMap &device, const QString &imei)
{
    QMutexLocker lock(&mLock);
    MergeResult result;
    QVariantList devices = mDevices;
    int position = -1;
    if (!imei.isEmpty()) {
        for (int i = 0; i < devices.size(); ++i) {
            if (imeiOf(devices.at(i)) == imei) {
                position = i;
                break;
            }
        }
    }
    if (position >= 0) {
        QVariantMap merged = devices.at(position).toMap();
        const QVariant oldName = merged.value(QStringLiteral("wearName"));
        // Read before the overlay below, since the incoming record may bring a name itself. A
        // stored empty name with "Tom" arriving still counts as not known by name.
        result.knownByName = QZ_WearerKey::isNonEmptyText(oldName);
        // New values win and other keys stay: {a: 1, b: 2} overlaid with {b: 3} gives {a: 1, b:
        // 3}.
        for (auto it = device.cbegin(); it != device.cend(); ++it)
            merged.insert(it.key(), it.value());
        const QVariant birthDay = merged.value(QStringLiteral("birthDay"));
        // A birthday text with "null" anywhere in it, such as "null-null", is stored as empty
        // text. This is done for merged records; an appended one is stored as received.
        if (QZ_WearerKey::isText(birthDay) && birthDay.toString().contains(QLatin1String("null")))
            merged.insert(QStringLiteral("birthDay"), QString());
        devices[position] = merged;
        result.record = merged;
    } else {
        devices.append(device);
        result.record = device;
    }
    mDevices = devices;
    // The current watch is a separate copy, so without this it would go on showing the values from
    // before the merge.
    if (!mCurrent.isEmpty() && imeiOf(mCurrent) == imei)
        mCurrent = result.record;
    // The only watch in the list is the current one, whatever was current before.
    if (mDevices.size() == 1)
        mCurrent = mDevices.first().toMap();
    // Covers a longer list with no current watch: appending a third record then makes the first
    // one current, not the new one.
    ensureCurrentLocked();
    return result;
}

void QZ_DeviceListStore::removeByWearId(const QVariant &wearId)
{
    QMutexLocker lock(&mLock);
    const qint64 id = QZ_WearerKey::int64Of(wearId);
    QVariantList devices = mDevices;
    for (int i = 0; i < devices.size(); ++i) {
        const QVariantMap removed = devices.at(i).toMap();
        if (!hasWearId(removed, id))
            continue;
        devices.removeAt(i);
        // The shortened list is stored before a new current watch is picked from it, so the
        // removed record cannot be picked again. With A and B listed and A current, removing A
        // makes B current, while removing B leaves A current.
        mDevices = devices;
        if (!mCurrent.isEmpty() && imeiOf(mCurrent) == imeiOf(removed))
            mCurrent = mDevices.isEmpty() ? QVariantMap() : mDevices.first().toMap();
        return;
    }
}

void QZ_DeviceListStore::chooseCurrent(const QVariant &deviceOrWearId)
{
    QMutexLocker lock(&mLock);
    if (deviceOrWearId.typeId() == QMetaType::QVariantMap) {
        // The record is taken without checking that the list holds it.
        mCurrent = deviceOrWearId.toMap();
    } else if (QZ_WearerKey::isNumber(deviceOrWearId) || QZ_WearerKey::isText(deviceOrWearId)) {
        const qint64 id = QZ_WearerKey::int64Of(deviceOrWearId);
        for (const QVariant &device : std::as_const(mDevices)) {
            if (hasWearId(device.toMap(), id)) {
                mCurrent = device.toMap();
                break;
            }
        }
    }
    // An id that matches no record leaves the earlier choice standing. The first watch is chosen
    // only when there is still no current one, for instance after an empty record was passed in.
    ensureCurrentLocked();
}

void QZ_DeviceListStore::ensureCurrent()
{
    QMutexLocker lock(&mLock);
    ensureCurrentLocked();
}

// The caller must already hold mLock. The mutex is not recursive, so locking it again here would
// deadlock.
void QZ_DeviceListStore::ensureCurrentLocked()
{
    if (mCurrent.isEmpty() && !mDevices.isEmpty())
        mCurrent = mDevices.first().toMap();
}

void QZ_DeviceListStore::clear()
{
    QMutexLocker lock(&mLock);
    mDevices = QVariantList();
    mCurrent = QVariantMap();
    mNew = QVariantMap();
}

QVariantMap QZ_DeviceListStore::findByImei(const QString &imei) const
{
    QMutexLocker lock(&mLock);
    for (const QVariant &device : mDevices)
        if (imeiOf(device) == imei)
            return device.toMap();
    return {};
}

QVariantMap QZ_DeviceListStore::findByWearId(const QVariant &wearId) const
{
    QMutexLocker lock(&mLock);
    const qint64 id = QZ_WearerKey::int64Of(wearId);
    for (const QVariant &device : mDevices)
        if (hasWearId(device.toMap(), id))
            return device.toMap();
    return {};
}
