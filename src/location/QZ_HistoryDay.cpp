/*
 * Filters a day's points, turns their time and type into display values and works out button
 * steps, all from the arguments with no state kept.
 */
#include "QZ_HistoryDay.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketKeys.h"
#include "QZ_WatchLocation.h"

#include <QDateTime>
#include <algorithm>

QVariantList QZ_HistoryDay::validPoints(const QVariantList &locs)
{
    QVariantList valid;
    for (const QVariant &point : locs) {
        if (QZ_WatchLocation::isValidLocation(point.toMap().value(QZ_SocketKeys::kLoc)))
            valid << point;
    }
    return valid;
}

QString QZ_HistoryDay::formatLocTimeStr(const QString &time)
{
    if (time.size() < 14)
        return time;
    // Characters past the 14th are dropped; if the first 14 make no real date, such as month 13,
    // the whole text comes back unchanged.
    const QDateTime parsed = QDateTime::fromString(time.left(14), QStringLiteral("yyyyMMddHHmmss"));
    return parsed.isValid() ? parsed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : time;
}

QString QZ_HistoryDay::locTypeImage(const QVariant &locType)
{
    const std::optional<int> type = QZ_SocketCommandSupport::intValue(locType);
    switch (type.value_or(-1)) {
    case 0: return QStringLiteral("qzloc_gps.png");
    case 1: return QStringLiteral("qzloc_lbs.png");
    case 2: return QStringLiteral("qzloc_wifi.png");
    default: return {};
    }
}

QZ_HistoryDay::Step QZ_HistoryDay::previous(int current, int count)
{
    // From 5 of 10 points the step lands on 4; from 1 it lands on 0 and the button turns off.
    const int n = current - 1;
    if (n > 0)
        return {std::min(n, count - 1), false};
    return {0, true};
}

QZ_HistoryDay::Step QZ_HistoryDay::next(int current, int count)
{
    // With 5 points, 2 steps to 3, while 3 steps to 4, the last, and turns the button off. A
    // negative current steps to 0.
    const int n = current < 0 ? 0 : current + 1;
    if (current + 1 < count - 1)
        return {n, false};
    return {std::max(count - 1, 0), true};
}
