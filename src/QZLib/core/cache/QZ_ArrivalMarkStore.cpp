/*
 * Keeps each watch's arrival marks in memory under the key made from its wearer id. Adding marks
 * also writes the alarm-bearing ones to the preferences, but lookups are answered from memory
 * alone. Updating or removing marks leaves that preference as the last add wrote it.
 */
#include "QZ_ArrivalMarkStore.h"

#include "QZ_Preferences.h"
#include "QZ_WearerKey.h"

#include <QVariantMap>

QString QZ_ArrivalMarkStore::stateKey(const QString &wearerKey, const QString &userId)
{
    return QStringLiteral("arrivalMarkState") + wearerKey + userId;
}

void QZ_ArrivalMarkStore::add(const QVariantList &marks, const QVariant &wearId, const QString &userId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (key.isEmpty())
        return;
    mMarks.insert(key, marks);
    QVariantList enabled;
    for (const QVariant &mark : marks) {
        const QVariantMap record = mark.toMap();
        // A mark is remembered for its own flag or for the one inside its "notice" record, so
        // {"enabled": false, "notice": {"enabled": true}} is still kept.
        if (record.value(QStringLiteral("enabled")).toBool()
            || record.value(QStringLiteral("notice")).toMap().value(QStringLiteral("enabled")).toBool())
            enabled.append(mark);
    }
    QZ_Preferences::standard().setValue(stateKey(key, userId), enabled);
}

void QZ_ArrivalMarkStore::update(const QVariantList &marks, const QVariant &wearId)
{
    mMarks.insert(QZ_WearerKey::keyOf(wearId), marks);
}

QVariantList QZ_ArrivalMarkStore::marks(const QVariant &wearId) const
{
    return mMarks.value(QZ_WearerKey::keyOf(wearId));
}

bool QZ_ArrivalMarkStore::contains(const QVariant &wearId) const
{
    return mMarks.contains(QZ_WearerKey::keyOf(wearId));
}

void QZ_ArrivalMarkStore::remove(const QVariant &wearId)
{
    mMarks.remove(QZ_WearerKey::keyOf(wearId));
}
