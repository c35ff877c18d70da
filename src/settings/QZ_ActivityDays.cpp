/*
 * Keeps the day records in a map keyed by the day's text. The text has a fixed width with the year
 * first, so the map's order is the order of the dates, on which records() and lastDay() rely. The
 * writers differ in what they do with a day not held: mergeSpan and setTarget add it, while
 * replaceDay and raiseSteps leave the map alone.
 */
#include "QZ_ActivityDays.h"

#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

namespace {
const QString kSteps = QStringLiteral("steps");
const QString kTargetSteps = QStringLiteral("targetSteps");
constexpr qint64 kDefaultTarget = 1000;
} // namespace

QString QZ_ActivityDays::dayText(const QDate &day)
{
    // 5 March 2024 becomes "20240305000000".
    return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000");
}

QDate QZ_ActivityDays::dateOfDayText(const QString &text)
{
    // The time digits are ignored; a malformed day gives an invalid QDate, which the caller has to
    // check.
    return QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
}

qint64 QZ_ActivityDays::stepsOf(const QVariantMap &record)
{
    const QVariant steps = record.value(kSteps);
    return QZ_WearerKey::isNumber(steps) ? QZ_WearerKey::int64Of(steps) : 0;
}

qint64 QZ_ActivityDays::targetOf(const QVariantMap &record)
{
    const QVariant target = record.value(kTargetSteps);
    // The default stands in only for a target that is no number: a stored 0 comes back as 0, so
    // callers that divide must handle it.
    return QZ_WearerKey::isNumber(target) ? QZ_WearerKey::int64Of(target) : kDefaultTarget;
}

QVariantList QZ_ActivityDays::records() const
{
    QVariantList list;
    list.reserve(mDays.size());
    for (const QVariantMap &record : mDays)
        list << record;
    return list;
}

QVariantMap QZ_ActivityDays::recordOfDay(const QString &dayText) const
{
    // The fallback is not stored; its steps read as 0 and its target as 1000.
    return mDays.value(dayText, QVariantMap{{QZ_SocketKeys::kActiveDate, dayText}});
}

void QZ_ActivityDays::mergeSpan(const QVariantList &records)
{
    for (const QVariant &element : records) {
        // An element that is no map becomes an empty record and is skipped for want of a date.
        // When a day occurs twice in the list, the later record stays.
        const QVariantMap record = element.toMap();
        const QString day = record.value(QZ_SocketKeys::kActiveDate).toString();
        if (!day.isEmpty())
            mDays.insert(day, record);
    }
}

bool QZ_ActivityDays::replaceDay(const QVariantMap &record)
{
    const QString day = record.value(QZ_SocketKeys::kActiveDate).toString();
    if (!mDays.contains(day))
        return false;
    // The whole record is exchanged, so a target held before is lost unless the new record carries
    // one.
    mDays.insert(day, record);
    return true;
}

bool QZ_ActivityDays::raiseSteps(const QString &dayText, qint64 steps)
{
    auto found = mDays.find(dayText);
    // With 5000 held, 4800 and 5000 return false and 5200 returns true, so true means the count
    // really changed.
    if (found == mDays.end() || stepsOf(*found) >= steps)
        return false;
    found->insert(kSteps, steps);
    return true;
}

void QZ_ActivityDays::setTarget(const QString &dayText, qint64 target)
{
    auto found = mDays.find(dayText);
    if (found == mDays.end())
        found = mDays.insert(dayText, {{QZ_SocketKeys::kActiveDate, dayText}, {kSteps, 0}});
    found->insert(kTargetSteps, target);
}
