/*
 * Keeps each wearer's fence areas both as records and in prepared form, next to the alarm
 * switches. The switches are loaded from the preferences once, at construction, and every later
 * change goes to the copy in memory and then to the preferences. Only the switch copy has a lock;
 * the area maps have none, so they must not be used from several threads at once.
 */
#include "QZ_FenceStore.h"

#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

namespace {
QZ_PreferenceDictionary switchPreference()
{
    return QZ_PreferenceDictionary(QStringLiteral("qz_fenceSwh"));
}
} // namespace

QZ_FenceStore::QZ_FenceStore()
    : mSwitches(switchPreference().all())
{
}

void QZ_FenceStore::setAreas(const QString &wearerKey, const QVariantList &areas)
{
    mAreas.insert(wearerKey, Areas{areas, QZ_GeoArea::fromFenceRecords(areas)});
    if (areas.isEmpty())
        return;
    const QVariantMap last = areas.last().toMap();
    // A missing or null flag leaves the switch as it was.
    if (last.contains(QStringLiteral("enabled")) && !QZ_WearerKey::isNull(last.value(QStringLiteral("enabled"))))
        setSwitch(wearerKey, last.value(QStringLiteral("enabled")));
}

void QZ_FenceStore::replaceAllAreas(const QVariantList &areas)
{
    QHash<QString, Areas> fresh;
    for (const QVariant &area : areas) {
        // The first area of a wearer creates the entry. Both lists then grow together, so a record
        // and its prepared area share the same position.
        Areas &ofWearer = fresh[QZ_WearerKey::keyOf(area.toMap().value(QZ_SocketKeys::kWearID))];
        ofWearer.records.append(area);
        ofWearer.prepared.append(QZ_GeoArea::fromFenceRecord(area.toMap()));
    }
    mAreas = fresh;
}

bool QZ_FenceStore::switchOn(const QString &wearerKey) const
{
    QMutexLocker lock(&mSwitchLock);
    return mSwitches.value(wearerKey).toBool();
}

void QZ_FenceStore::setSwitch(const QString &wearerKey, const QVariant &enabled)
{
    {
        // The lock covers just the memory copy and is released before the preference is written,
        // so a thread reading the switch does not wait for that write.
        QMutexLocker lock(&mSwitchLock);
        mSwitches.insert(wearerKey, enabled);
    }
    switchPreference().setValue(wearerKey, enabled);
}

void QZ_FenceStore::removeSwitch(const QString &wearerKey)
{
    {
        QMutexLocker lock(&mSwitchLock);
        mSwitches.remove(wearerKey);
    }
    switchPreference().remove(wearerKey);
}

void QZ_FenceStore::clearMemory()
{
    mAreas.clear();
    mAreaWearers.clear();
}
