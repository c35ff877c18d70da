#pragma once

#include <QMutex>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The bound watches in server order, the current watch and the watch being added or edited.
// Written on the main thread; the fence worker reads it from its own thread. Every change builds a
// new list and swaps it in under the lock, and readers get a copy (an immutable snapshot).
// "No current device" is an empty record.
class QZ_DeviceListStore {
public:
    struct MergeResult {
        QVariantMap record;     // the record as stored
        bool knownByName = false; // the watch was in the list with a non-empty "wearName"
    };

    QVariantList snapshot() const;
    int count() const;
    QVariantMap current() const;
    void setCurrent(const QVariantMap &device);
    QVariantMap newDevice() const;
    void setNewDevice(const QVariantMap &device);

    // Replaces the list; the current watch follows its imei into the new list, or becomes none.
    void replaceAll(const QVariantList &devices);
    // Merges a record into the first one with the imei (old keys the new record lacks stay), or
    // appends it; an empty imei always appends. Keeps the current watch pointing at the stored record.
    MergeResult mergeOne(const QVariantMap &device, const QString &imei);
    // Removes the first record with the wearer id (64-bit comparison); when it was the current watch,
    // the first remaining record becomes current.
    void removeByWearId(const QVariant &wearId);
    // A device record argument becomes current as given; a wearer id selects the first record with it.
    void chooseCurrent(const QVariant &deviceOrWearId);
    // When there is no current watch and the list is not empty, the first record becomes current.
    void ensureCurrent();
    void clear();

    QVariantMap findByImei(const QString &imei) const;
    QVariantMap findByWearId(const QVariant &wearId) const;

private:
    void ensureCurrentLocked();

    mutable QMutex mLock;
    QVariantList mDevices;
    QVariantMap mCurrent;
    QVariantMap mNew;
};
