/*
 * Answers every time query through now(), from one shared setting: a pinned instant when valid,
 * otherwise the system time plus a shift.
 */
#include "QZ_Clock.h"

namespace {
struct Setting {
    QDateTime fixedNow;   // valid: the clock stands here
    qint64 realShift = 0; // otherwise: added to the real clock
};

Setting &setting()
{
    static Setting s;
    return s;
}
} // namespace

QDateTime QZ_Clock::now()
{
    const Setting &s = setting();
    if (s.fixedNow.isValid())
        return s.fixedNow.toLocalTime();
    const QDateTime real = QDateTime::currentDateTime();
    return s.realShift ? real.addMSecs(s.realShift) : real;
}

QDateTime QZ_Clock::nowUtc()
{
    return now().toUTC();
}

qint64 QZ_Clock::currentMSecsSinceEpoch()
{
    return now().toMSecsSinceEpoch();
}

void QZ_Clock::setFixedNow(const QDateTime &instant)
{
    // Leaves realShift alone: after advance(5000), pinning and then unpinning gives real time plus
    // five seconds again. Only reset() clears the shift.
    setting().fixedNow = instant;
}

void QZ_Clock::advance(qint64 msecs)
{
    Setting &s = setting();
    if (s.fixedNow.isValid())
        s.fixedNow = s.fixedNow.addMSecs(msecs);
    else
        s.realShift += msecs;
}

void QZ_Clock::reset()
{
    setting() = Setting();
}
