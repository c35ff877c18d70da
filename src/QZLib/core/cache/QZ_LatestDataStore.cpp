/*
 * Holds the latest record of each watch in a hash by imei, which merge updates key by key and
 * replaceAll exchanges as a whole.
 */
#include "QZ_LatestDataStore.h"

#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

namespace {

// A missing "loc", or one that is not a map, also counts as zero, because absent values convert to
// 0.0.
bool isZeroPosition(const QVariant &loc)
{
    const QVariantMap position = loc.toMap();
    return position.value(QStringLiteral("lat")).toDouble() == 0.0
        && position.value(QStringLiteral("lon")).toDouble() == 0.0;
}
} // namespace

void QZ_LatestDataStore::merge(const QVariantMap &latest, const QString &imei)
{
    QVariantMap merged = mRecords.value(imei);
    const bool hadLoc = merged.contains(QZ_SocketKeys::kLoc);
    const QVariant previousLoc = merged.value(QZ_SocketKeys::kLoc);
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        merged.insert(it.key(), it.value());
    // A first report at 0,0 is stored as it is, since there is no earlier position to put back.
    if (hadLoc && isZeroPosition(merged.value(QZ_SocketKeys::kLoc)))
        merged.insert(QZ_SocketKeys::kLoc, previousLoc);
    mRecords.insert(imei, merged);
}

void QZ_LatestDataStore::replaceAll(const QVariantList &records)
{
    // No old position is carried over here, and of two records with the same imei the later one
    // wins.
    QHash<QString, QVariantMap> fresh;
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        const QString imei = QZ_WearerKey::keyOf(record.value(QZ_SocketKeys::kImei));
        if (!imei.isEmpty())
            fresh.insert(imei, record);
    }
    mRecords = fresh;
}

int QZ_LatestDataStore::power(const QString &imei) const
{
    const QVariantMap latest = record(imei);
    const QVariant power = latest.value(QStringLiteral("power"));
    // An absent level must give -1, since 0 is a possible battery level.
    if (!latest.contains(QStringLiteral("power")) || QZ_WearerKey::isNull(power))
        return -1;
    return int(QZ_WearerKey::int64Of(power));
}
