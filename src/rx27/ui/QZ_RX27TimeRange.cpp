/*
 * Holds two optional minutes of the day and converts them between the stored number, the
 * four-digit text and the shown text. Changes go through setStart or setEnd, which drop values
 * outside 0 to 1439 and emit only when the value differs; the setters for four-digit text parse
 * first and then take the same way. The two times are not compared here, so a start later than the
 * end is stored as it is.
 */
#include "QZ_RX27TimeRange.h"

#include <QRegularExpression>

QZ_RX27TimeRange::QZ_RX27TimeRange(QObject *parent) : QObject(parent) {}

void QZ_RX27TimeRange::setStart(int minutes)
{
    // An unset time equals no minute, so the first set is announced even when it is 0.
    if (minutes < 0 || minutes > kLastMinute || mStart == minutes)
        return;
    mStart = minutes;
    emit startChanged();
}

void QZ_RX27TimeRange::setEnd(int minutes)
{
    if (minutes < 0 || minutes > kLastMinute || mEnd == minutes)
        return;
    mEnd = minutes;
    emit endChanged();
}

std::optional<int> QZ_RX27TimeRange::minutesOfWire(const QString &hhmm)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(hhmm).hasMatch())
        return std::nullopt;
    // "2330" splits into 23 and 30 and gives 1410; "2400" fails on the hours and "1260" on the
    // minutes.
    const int hours = hhmm.left(2).toInt();
    const int minutes = hhmm.right(2).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

bool QZ_RX27TimeRange::setStartFromWire(const QString &hhmm)
{
    const std::optional<int> minutes = minutesOfWire(hhmm);
    if (minutes)
        setStart(*minutes);
    // True means the text was a real time, even when it equals the one held and no signal went
    // out.
    return minutes.has_value();
}

bool QZ_RX27TimeRange::setEndFromWire(const QString &hhmm)
{
    const std::optional<int> minutes = minutesOfWire(hhmm);
    if (minutes)
        setEnd(*minutes);
    return minutes.has_value();
}

QString QZ_RX27TimeRange::wireText(int minutes)
{
    // Zero padding keeps the four digits that minutesOfWire demands: 545 is 9 and 5, so "0905".
    return QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString QZ_RX27TimeRange::usingStart() const
{
    return mStart ? wireText(*mStart) : QStringLiteral("0000");
}

QString QZ_RX27TimeRange::usingEnd() const
{
    return mEnd ? wireText(*mEnd) : QStringLiteral("2359");
}

QString QZ_RX27TimeRange::displayText(std::optional<int> minutes)
{
    if (!minutes)
        return QStringLiteral("--:--");
    return QStringLiteral("%1:%2").arg(*minutes / 60, 2, 10, QLatin1Char('0')).arg(*minutes % 60, 2, 10, QLatin1Char('0'));
}
