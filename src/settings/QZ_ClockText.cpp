/*
 * Converts times of day between wire text, title text, QTime and minutes.
 */
#include "QZ_ClockText.h"

QString QZ_ClockText::wireOf(const QTime &time)
{
    return time.toString(QStringLiteral("HHmm"));
}

QString QZ_ClockText::titleOf(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

QTime QZ_ClockText::timeFromWire(const QString &wire)
{
    return QTime::fromString(wire, QStringLiteral("HHmm"));
}

QString QZ_ClockText::titleFromWire(const QString &wire)
{
    return wire.left(2) + QLatin1Char(':') + wire.mid(2, 2);
}

QString QZ_ClockText::wireFromTitle(const QString &title)
{
    // Only the length is checked; the third character is dropped, whatever it is.
    return title.size() == 5 ? title.left(2) + title.mid(3, 2) : QString();
}

int QZ_ClockText::minuteOfDay(const QString &wire)
{
    // "2215" gives 22 × 60 + 15 = 1335; text that is no number gives 0.
    const int value = wire.toInt();
    return value / 100 * 60 + value % 100;
}
