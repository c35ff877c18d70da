#include "QZ_RX27WeekUsage.h"

#include "QZ_Localizable.h"

#include <limits>

QList<QDate> QZ_RX27WeekUsage::columnDays(const QDate &today)
{
    QList<QDate> days;
    for (int i = 0; i < kDays; ++i)
        days << today.addDays(i - (kDays - 1));
    return days;
}

int QZ_RX27WeekUsage::minutesOn(const QList<QZ_RX27DayTotal> &dayTotals, const QDate &day)
{
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    for (const QZ_RX27DayTotal &total : dayTotals) {
        if (total.createDate == date && total.hasTotal)
            return int(qMin<qint64>(total.total, std::numeric_limits<int>::max()));
    }
    return 0;
}

QString QZ_RX27WeekUsage::minutesText(int minutes)
{
    return minutes > kTopMinutes ? QStringLiteral(">480") : QString::number(minutes);
}

float QZ_RX27WeekUsage::circleY(int minutes, float chartHeight)
{
    if (minutes > kTopMinutes)
        return kAboveTopY;
    return chartHeight - float(minutes) * chartHeight / float(kTopMinutes);
}

QString QZ_RX27WeekUsage::weekdayText(const QDate &day)
{
    static const char *const names[] = {"日", "一", "二", "三", "四", "五", "六"};
    return QZ_Localizable::text(names[day.dayOfWeek() % 7]);
}

bool QZ_RX27WeekUsage::isWeekend(const QDate &day)
{
    return day.dayOfWeek() == Qt::Saturday || day.dayOfWeek() == Qt::Sunday;
}
