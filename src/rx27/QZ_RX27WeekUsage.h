#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "QZ_RX27UsageOps.h"

// The arithmetic of the seven-day usage chart: which days its columns are, how many minutes each
// shows, and where its circle stands in a chart area of a given height (0 minutes at the bottom,
// 480 at the top, more than 480 just above it).
class QZ_RX27WeekUsage {
public:
    static constexpr int kDays = 7;
    static constexpr int kTopMinutes = 480;
    static constexpr float kAboveTopY = -17;

    // Today and the six calendar days before it, oldest first (calendar days, so that a change of
    // clocks inside the week neither repeats nor skips a date).
    static QList<QDate> columnDays(const QDate &today);
    // The total of the first day total dated as the day that has a total at all (which counts as
    // 0 when it is no whole number or a negative one).
    static int minutesOn(const QList<QZ_RX27DayTotal> &dayTotals, const QDate &day);
    static QString minutesText(int minutes);
    // The circle centre's height inside a chart area this high.
    static float circleY(int minutes, float chartHeight);
    // One character ("日" for Sunday to "六" for Saturday), in the phone's language.
    static QString weekdayText(const QDate &day);
    static bool isWeekend(const QDate &day);
};
