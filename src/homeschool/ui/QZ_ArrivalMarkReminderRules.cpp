/*
 * Holds the decisions of the reminder screens as static functions over plain maps and strings,
 * with no state kept between calls. Settings are read by key from one configuration map.
 * firstProblem judges a whole configuration before it is saved, while limitsOf works out, for one
 * time row, how far its picker may go so that the same order holds. Day lists and masks are
 * converted by QZ_CommonMethod with Monday as the first day.
 */
#include "QZ_ArrivalMarkReminderRules.h"

#include "QZ_CommonMethod.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_Localizable.h"
#include "QZ_LocalizedForms.h"
#include "QZ_SocketKeys.h"

#include <QVariantList>

namespace {
constexpr int kMondayFirst = 1;
constexpr qint64 kMinuteSecs = 60;
const QString kRuleReachHome = QStringLiteral("reachHomeTime");
const QString kRuleReachSchool = QStringLiteral("reachSchoolTime");
const QString kRuleLeaveSchool = QStringLiteral("leaveSchoolTime");

bool hasTime(const QVariantMap &config, const QString &key)
{
    return config.value(key).toDateTime().isValid();
}

// Reads the digits of "HHmm" as one decimal number, so 07:30 becomes 730, not 450. Such numbers
// compare in the right order, but their difference is not a count of minutes.
int minutesOf(const QVariant &time)
{
    return QZ_HomeSchoolDates::dateToStr(time.toDateTime(), "HHmm").toInt();
}

// The first valid of the candidates moved by the offset.
QDateTime firstShifted(std::initializer_list<QDateTime> candidates, qint64 offsetSecs)
{
    for (const QDateTime &candidate : candidates)
        if (candidate.isValid())
            return candidate.addSecs(offsetSecs);
    return {};
}
} // namespace

int QZ_ArrivalMarkReminderRules::progressOfLog(const std::optional<QVariantMap> &log)
{
    if (!log)
        return 0;
    const QVariantList entries = log->value(QStringLiteral("logArray")).toList();
    if (entries.isEmpty())
        return 0;
    // Only the last entry counts: a log whose types run 2, 3, 5 gives 3, whatever came before.
    switch (entries.last().toMap().value(QStringLiteral("logType")).toInt()) {
    case 2: return 1;
    case 3:
    case 4: return 2;
    case 5: return 3;
    default: return 0;
    }
}

QStringList QZ_ArrivalMarkReminderRules::daysOfFrequency(const QString &frequency)
{
    return QZ_CommonMethod::repeatTimeToSelectedDayArrayFromDay(frequency, kMondayFirst);
}

QString QZ_ArrivalMarkReminderRules::frequencyOfDays(const QStringList &days)
{
    return QZ_CommonMethod::selectedDayArrayToRepeatTimeFromDay(days, kMondayFirst);
}

QString QZ_ArrivalMarkReminderRules::repeatText(const QStringList &days)
{
    static const char *const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    QStringList shown;
    // Walks the values rather than the list, so the names come out from Sunday on however days is
    // sorted, and a duplicate shows once. Value "2" takes names[1], "周一".
    for (int value = 1; value <= 7; ++value)
        if (days.contains(QString::number(value)))
            shown << QZ_Localizable::text(names[value - 1]);
    if (shown.size() == 7)
        return QZ_Localizable::text("每天");
    return QZ_LocalizedForms::list(shown).trimmed();
}

QString QZ_ArrivalMarkReminderRules::firstProblem(const QVariantMap &config, const QStringList &days)
{
    if (!config.contains(QZ_SocketKeys::kHomePostion))
        return QZ_Localizable::text("您还没有设置家的位置。");
    if (!hasTime(config, kRuleReachHome))
        return QZ_Localizable::text("您还没有设置到家时间。");
    if (!config.contains(QZ_SocketKeys::kSchoolPosition))
        return QZ_Localizable::text("您还没有设置学校的位置。");
    if (!hasTime(config, kRuleReachSchool))
        return QZ_Localizable::text("您还没有设置到校时间。");
    if (!hasTime(config, kRuleLeaveSchool))
        return QZ_Localizable::text("您还没有设置放学时间。");
    const int reachSchool = minutesOf(config.value(kRuleReachSchool));
    const int leaveSchool = minutesOf(config.value(kRuleLeaveSchool));
    const int reachHome = minutesOf(config.value(kRuleReachHome));
    // The order is strict, so equal times are refused: 750, 1630, 1700 passes and 750, 1630, 1630
    // does not. Only the time of day is compared, whatever dates the values carry.
    if (!(reachSchool < leaveSchool && leaveSchool < reachHome))
        return QZ_Localizable::text("请设置合理时间。");
    if (days.isEmpty())
        return QZ_Localizable::text("您还没有设置上学周期。");
    return {};
}

QDateTime QZ_ArrivalMarkReminderRules::today(const QVariant &time)
{
    const QDateTime stored = time.toDateTime();
    if (!stored.isValid())
        return {};
    const QString day = QZ_HomeSchoolDates::dateToStr(QZ_HomeSchoolDates::now(), QZ_HomeSchoolDates::kDay);
    return QZ_HomeSchoolDates::strToDate(day + QZ_HomeSchoolDates::dateToStr(stored, "HHmm"), QZ_HomeSchoolDates::kMinute);
}

// Keeps each time one minute clear of its neighbours, to match the strict order in firstProblem.
// With school left at 16:30, home opens at 16:31 and arrival at school closes at 16:29. If the
// leaving time is not set, the next neighbour bounds the row instead. A shift may cross midnight:
// 23:59 plus a minute lands on tomorrow.
QZ_ArrivalMarkReminderRules::Limits QZ_ArrivalMarkReminderRules::limitsOf(int row, const QVariantMap &config)
{
    const QDateTime reachHome = today(config.value(kRuleReachHome));
    const QDateTime reachSchool = today(config.value(kRuleReachSchool));
    const QDateTime leaveSchool = today(config.value(kRuleLeaveSchool));
    switch (row) {
    case kReachHomeRow: return {firstShifted({leaveSchool, reachSchool}, kMinuteSecs), {}};
    case kReachSchoolRow: return {{}, firstShifted({leaveSchool, reachHome}, -kMinuteSecs)};
    case kLeaveSchoolRow: return {firstShifted({reachSchool}, kMinuteSecs), firstShifted({reachHome}, -kMinuteSecs)};
    default: return {};
    }
}
