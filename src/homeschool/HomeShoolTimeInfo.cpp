/*
 * Maps the four periods of a school day to and from a keyed record, and lets server entries
 * overwrite them one at a time by their type.
 */
#include "HomeShoolTimeInfo.h"

#include "QZ_NewHomeSchoolConfigModel.h"

namespace {
// Written and read under the same constants; after renaming one, records stored earlier would no
// longer yield that period.
const QString kMorning = QStringLiteral("morningInSchoolTime");
const QString kAfternoon = QStringLiteral("afternoonInSchoolTime");
const QString kLastHome = QStringLiteral("lastReachHomeTime");
const QString kNoon = QStringLiteral("noonRestTime");
} // namespace

QVariantMap HomeShoolTimeInfo::toDicInfo() const
{
    return {{kMorning, morningInSchoolTime.toDicInfo()},
            {kAfternoon, afternoonInSchoolTime.toDicInfo()},
            {kLastHome, lastReachHomeTime.toDicInfo()},
            {kNoon, noonRestTime.toDicInfo()}};
}

void HomeShoolTimeInfo::fromDicInfo(const QVariantMap &record)
{
    morningInSchoolTime.fromDicInfo(record.value(kMorning).toMap());
    afternoonInSchoolTime.fromDicInfo(record.value(kAfternoon).toMap());
    lastReachHomeTime.fromDicInfo(record.value(kLastHome).toMap());
    noonRestTime.fromDicInfo(record.value(kNoon).toMap());
}

// Types are compared as text, so "01" matches none. The pointer leads into this object and must
// not outlive it.
PeriodInfo *HomeShoolTimeInfo::slotOfType(const QString &type)
{
    if (type == QLatin1String("1"))
        return &morningInSchoolTime;
    if (type == QLatin1String("2"))
        return &afternoonInSchoolTime;
    if (type == QLatin1String("3"))
        return &lastReachHomeTime;
    if (type == QLatin1String("4"))
        return &noonRestTime;
    return nullptr;
}

void HomeShoolTimeInfo::updateFromNetDic(const QVariantMap &period)
{
    // An unknown type has no slot, so its entry is ignored.
    if (PeriodInfo *slot = slotOfType(QZ_NewHomeSchoolConfigModel::safeGetDicStr(period, QStringLiteral("type"))))
        slot->fromDicInfo(period);
}
