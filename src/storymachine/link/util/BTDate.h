#pragma once

#include <QtGlobal>

// A time of day in a zone (China's, 8, by default), taken from the clock when made.
class BTDate {
public:
    BTDate();
    static BTDate date() { return BTDate(); }

    qint64 timeZone() const { return mTimeZone; }
    // Recomputes the hour only.
    void setTimeZone(qint64 zone);
    qint64 hour() const { return mHour; }
    qint64 min() const { return mMin; }
    qint64 sec() const { return mSec; }

private:
    qint64 secondsOfDay() const;

    qint64 mTimeZone = 8;
    qint64 mHour = 0;
    qint64 mMin = 0;
    qint64 mSec = 0;
};
