#pragma once

#include <QString>
#include <QTime>

// The two ways the period editors write a time of day: "HHmm" on the wire and in the caches,
// "HH:mm" on the time buttons.
class QZ_ClockText {
public:
    static QString wireOf(const QTime &time);
    static QString titleOf(const QTime &time);
    // "0800" → 08:00; no time for text that is not four digits of a time of day.
    static QTime timeFromWire(const QString &wire);
    // "0800" → "08:00": the first two characters, a colon and the next two.
    static QString titleFromWire(const QString &wire);
    // "08:00" → "0800": characters 1-2 and 4-5; empty unless the title has exactly 5 characters.
    static QString wireFromTitle(const QString &title);
    // Hour × 60 + minute of a wire time read as the integer of its digits ("0730" → 450).
    static int minuteOfDay(const QString &wire);
};
