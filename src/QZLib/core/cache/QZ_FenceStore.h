#pragma once

#include "QZ_GeoArea.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Fence areas per wearer key (the records, and each area prepared for judgement once when it is
// stored), which wearer a queried area belongs to, and the fence alarm switch per wearer key (kept
// in the preference "qz_fenceSwh"). The switch is read by the fence worker off
// the main thread, so it is answered from a copy held under a lock, never from the preferences.
class QZ_FenceStore {
public:
    QZ_FenceStore();

    QVariantList areas(const QString &wearerKey) const { return mAreas.value(wearerKey).records; }
    QList<QZ_GeoArea> preparedAreas(const QString &wearerKey) const { return mAreas.value(wearerKey).prepared; }
    bool hasAreas(const QString &wearerKey) const { return mAreas.contains(wearerKey); }
    // Stores the areas; the last area's "enabled" (when it has one) becomes the switch.
    void setAreas(const QString &wearerKey, const QVariantList &areas);
    // Rebuilds the cache from area records that each carry "wearID", in the given order.
    void replaceAllAreas(const QVariantList &areas);
    void removeAreas(const QString &wearerKey) { mAreas.remove(wearerKey); }

    bool switchOn(const QString &wearerKey) const; // any thread
    void setSwitch(const QString &wearerKey, const QVariant &enabled);
    void removeSwitch(const QString &wearerKey);

    void setWearerForArea(const QString &areaKey, const QVariant &wearId) { mAreaWearers.insert(areaKey, wearId); }
    QVariant wearerForArea(const QString &areaKey) const { return mAreaWearers.value(areaKey); }

    // Logout: the memory caches go, the switches stay.
    void clearMemory();

private:
    struct Areas {
        QVariantList records;
        QList<QZ_GeoArea> prepared;
    };
    QHash<QString, Areas> mAreas;
    QHash<QString, QVariant> mAreaWearers;
    mutable QMutex mSwitchLock;
    QVariantMap mSwitches;
};
