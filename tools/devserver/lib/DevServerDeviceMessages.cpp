/*
 * Each call rebuilds the log from the world alone and keeps nothing between calls. The walk goes
 * back a day at a time from now and takes each day's events from last to first, so the result is
 * newest first only if the world lists a day's events in time order.
 */
#include "DevServerDeviceMessages.h"

#include <QTime>
#include <QTimeZone>

QJsonArray DevServerDeviceMessages::newestFirst(const QDateTime &now) const
{
    const QString who = mWorld.value(QStringLiteral("who")).toString();
    const int count = mWorld.value(QStringLiteral("count")).toInt();
    const QJsonArray schoolDay = mWorld.value(QStringLiteral("schoolDay")).toArray();
    const QJsonArray restDay = mWorld.value(QStringLiteral("restDay")).toArray();
    QJsonArray log;
    // Twice as many days as messages is more than a log with a message on every school day needs;
    // the bound ends the walk for a world that gives none.
    QDate day = now.date();
    // A count of 65 looks at 131 days at most; a missing or zero count gives an empty log.
    for (int walked = 0; walked <= 2 * count && log.size() < count; ++walked, day = day.addDays(-1)) {
        const QJsonArray &events = day.dayOfWeek() <= Qt::Friday ? schoolDay : restDay;
        for (qsizetype slot = events.size() - 1; slot >= 0 && log.size() < count; --slot) {
            const QJsonObject event = events.at(slot).toObject();
            const QString clock = event.value(QStringLiteral("time")).toString();
            const QDateTime at(day, QTime::fromString(clock, QStringLiteral("HH:mm")), now.timeZone());
            // Events still to come today are skipped without using up the count.
            if (!at.isValid() || at > now)
                continue;
            // Julian day 2460311 and slot 2 give 603112. The slot has one decimal digit, so ids
            // stay distinct only with at most ten events a day.
            const qint64 id = (day.toJulianDay() % 100000) * 10 + slot;
            const qint64 msecs = at.toMSecsSinceEpoch();
            const QString stamp = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            log.append(QJsonObject{
                {QStringLiteral("id"), id},
                {QStringLiteral("startTime"), id % 3 == 0 ? QJsonValue(QString::number(msecs)) : QJsonValue(double(msecs))},
                {QStringLiteral("lastUpdatedTime"), id % 2 == 1 ? stamp + QStringLiteral(".0") : stamp},
                {QStringLiteral("message"), QStringLiteral("%1 %2 %3").arg(who, clock, event.value(QStringLiteral("text")).toString())}});
        }
    }
    return log;
}
