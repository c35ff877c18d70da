/*
 * Reads and writes two named preference dictionaries, opening the one it needs on each call and
 * keeping no copy in memory. Silent ranges are keyed by the imei alone, phone-fee answers by imei
 * and query type together.
 */
#include "QZ_WatchPreferenceRecords.h"

#include "QZ_PreferenceDictionary.h"

#include <QVariantMap>

namespace {
QZ_PreferenceDictionary silentRangeRecords()
{
    return QZ_PreferenceDictionary(QStringLiteral("qz_mrs"));
}

QZ_PreferenceDictionary teleChargeRecords()
{
    return QZ_PreferenceDictionary(QStringLiteral("qz_teleCharge"));
}

QString teleChargeKey(const QString &imei, int type)
{
    // Imei "123" with type 1 gives "123_1". Saving, reading and removing must all build the key
    // here to meet the same record.
    return QStringLiteral("%1_%2").arg(imei).arg(type);
}
} // namespace

void QZ_WatchPreferenceRecords::saveSilentRanges(const QString &imei, const QVariantList &ranges)
{
    silentRangeRecords().setValue(imei, ranges);
}

QVariant QZ_WatchPreferenceRecords::silentRanges(const QString &imei)
{
    return silentRangeRecords().value(imei);
}

void QZ_WatchPreferenceRecords::removeSilentRanges(const QString &imei)
{
    silentRangeRecords().remove(imei);
}

void QZ_WatchPreferenceRecords::saveTeleCharge(const QString &imei, int type, const QString &content, const QString &time)
{
    teleChargeRecords().setValue(teleChargeKey(imei, type),
                                 QVariantMap{{QStringLiteral("result"), content}, {QStringLiteral("time"), time}});
}

QVariant QZ_WatchPreferenceRecords::teleCharge(const QString &imei, int type)
{
    return teleChargeRecords().value(teleChargeKey(imei, type));
}

void QZ_WatchPreferenceRecords::removeTeleCharges(const QString &imei)
{
    // Entries are removed by exact key, not by imei prefix, so a further query type would need its
    // own line here.
    teleChargeRecords().remove(teleChargeKey(imei, 0));
    teleChargeRecords().remove(teleChargeKey(imei, 1));
}
