/*
 * Splits the clock's UTC time of day into hour, minute and second; the zone shifts the hour alone,
 * so it counts in whole hours.
 */
#include "BTDate.h"

#include "QZ_Clock.h"

BTDate::BTDate()
{
    const qint64 s = secondsOfDay();
    mHour = (mTimeZone + s / 3600) % 24;
    mMin = (s % 3600) / 60;
    mSec = s % 60;
}

qint64 BTDate::secondsOfDay() const
{
    const qint64 s = (QZ_Clock::currentMSecsSinceEpoch() / 1000) % 86400;
    // The remainder keeps the sign of a time before 1970: one second before it gives -1, which
    // becomes 86399.
    return s < 0 ? s + 86400 : s;
}

void BTDate::setTimeZone(qint64 zone)
{
    mTimeZone = zone;
    const qint64 hour = (mTimeZone + secondsOfDay() / 3600) % 24;
    // Zone -5 at 03:00 UTC gives -2, which becomes 22.
    mHour = hour < 0 ? hour + 24 : hour;
}
