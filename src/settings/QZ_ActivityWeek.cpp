/*
 * Decides which days of a week earn a star. evaluate takes the day of the shown record, builds the
 * seven days around it and has each judged, so lit and weekDays match index by index. A shown
 * record without a valid day gives an empty week and no stars. The work rests on the snapshot
 * alone, which lets it run on a worker thread.
 */
#include "QZ_ActivityWeek.h"

#include "QZ_ActivityDays.h"
#include "QZ_SocketKeys.h"

#include <QDate>
#include <QHash>

namespace {
}

bool QZ_ActivityWeek::startsOnMonday(const QString &preferredLanguage)
{
    return preferredLanguage.contains(QLatin1String("zh"));
}

QStringList QZ_ActivityWeek::getOneWeekDateStr(const QString &dayText, bool mondayFirst)
{
    const QDate day = QZ_ActivityDays::dateOfDayText(dayText);
    if (!day.isValid())
        return {};
    // Qt numbers Monday 1 to Sunday 7; calendar days, so a daylight-saving change moves nothing.
    const int back = mondayFirst ? day.dayOfWeek() - 1 : day.dayOfWeek() % 7;
    // A Wednesday (3) goes back 2 days with Monday first and 3 with Sunday first; a Sunday (7)
    // goes back 6 or 0.
    const QDate first = day.addDays(-back);
    QStringList week;
    for (int i = 0; i < 7; ++i)
        week << QZ_ActivityDays::dayText(first.addDays(i));
    return week;
}

QList<bool> QZ_ActivityWeek::calculateOneWeekStar(const QStringList &weekDays, const QVariantMap &shownRecord,
                                                  const QVariantList &days, const QString &today)
{
    QHash<QString, QVariantMap> byDay;
    for (const QVariant &element : days) {
        const QVariantMap record = element.toMap();
        byDay.insert(record.value(QZ_SocketKeys::kActiveDate).toString(), record);
    }
    const QString shownDay = shownRecord.value(QZ_SocketKeys::kActiveDate).toString();
    QList<bool> lit;
    for (const QString &day : weekDays) {
        // Comparing texts orders the days only while today has the same "yyyyMMdd000000" form. A
        // later day stays unlit whatever its record says.
        if (day > today) {
            lit << false;
            continue;
        }
        const auto found = byDay.constFind(day);
        // The shown day is judged even when the list lacks it; another day without a record stays
        // unlit.
        if (day != shownDay && found == byDay.constEnd()) {
            lit << false;
            continue;
        }
        // The shown record wins over the list's copy of that day. found is read only for other
        // days, where the check above has proved it valid.
        const QVariantMap record = day == shownDay ? shownRecord : *found;
        const qint64 target = QZ_ActivityDays::targetOf(record);
        // Reaching the target exactly is enough. Without the test for a positive target, a day
        // with target 0 and no steps would be lit.
        lit << (target > 0 && QZ_ActivityDays::stepsOf(record) >= target);
    }
    return lit;
}

QZ_ActivityWeek::Stars QZ_ActivityWeek::evaluate(const Snapshot &snapshot)
{
    Stars stars;
    stars.shownDay = snapshot.shownRecord.value(QZ_SocketKeys::kActiveDate).toString();
    stars.weekDays = getOneWeekDateStr(stars.shownDay, snapshot.mondayFirst);
    stars.lit = calculateOneWeekStar(stars.weekDays, snapshot.shownRecord, snapshot.days, snapshot.today);
    return stars;
}
