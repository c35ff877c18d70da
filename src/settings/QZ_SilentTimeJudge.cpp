/*
 * Decides from the cached periods whether the present moment is free of silence. Each period
 * passes through filters for the switch, the weekday and a readable range, and one that fails a
 * filter is skipped as if it were not there. The first period that covers now ends the search with
 * false; an empty list gives true.
 */
#include "QZ_SilentTimeJudge.h"

#include <QVariantList>
#include <QVariantMap>

namespace {
bool readsTrue(const QVariant &value)
{
    return value.toBool();
}

// Today at the time "HHmm", or an invalid instant for text that is not a time.
QDateTime todayAt(const QDateTime &now, const QString &hhmm)
{
    const QTime time = QTime::fromString(hhmm, QStringLiteral("HHmm"));
    return time.isValid() ? QDateTime(now.date(), time) : QDateTime();
}
} // namespace

bool QZ_SilentTimeJudge::isInSilentTime(const QVariant &periods, const QDateTime &now)
{
    // Qt numbers Monday 1 to Sunday 7; the week text starts on Monday.
    const int position = now.date().dayOfWeek() - 1;
    for (const QVariant &element : periods.toList()) {
        const QVariantMap period = element.toMap();
        if (!readsTrue(period.value(QStringLiteral("enabled"))))
            continue;
        const QVariant week = period.value(QStringLiteral("week"));
        const QString weekText = week.toString();
        // Only a seven-character string can rule a day out. A daily record, which has no "week",
        // therefore applies every day.
        if (week.typeId() == QMetaType::QString && weekText.size() == 7 && weekText.at(position) == QLatin1Char('0'))
            continue;
        const QString range = period.value(QStringLiteral("range")).toString();
        if (range.size() != 8)
            continue;
        const QDateTime start = todayAt(now, range.left(4));
        const QDateTime end = todayAt(now, range.mid(4));
        if (!start.isValid() || !end.isValid())
            continue;
        // Read as numbers, 2200 to 0700 has the smaller end and so wraps: 23:00 is covered by the
        // first test, 06:00 by the second. Both limits are exclusive, so exactly 22:00 is not
        // covered, and equal times cover nothing.
        const bool acrossMidnight = range.mid(4).toInt() < range.left(4).toInt();
        const bool covers = acrossMidnight ? (now > start || now < end) : (now > start && now < end);
        if (covers)
            return false;
    }
    return true;
}
