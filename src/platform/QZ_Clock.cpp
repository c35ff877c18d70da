#include "QZ_Clock.h"

namespace {
QDateTime &fixedNow()
{
    static QDateTime instant;
    return instant;
}
} // namespace

QDateTime QZ_Clock::now()
{
    return fixedNow().isValid() ? fixedNow().toLocalTime() : QDateTime::currentDateTime();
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
    fixedNow() = instant;
}

void QZ_Clock::advance(qint64 msecs)
{
    if (fixedNow().isValid())
        fixedNow() = fixedNow().addMSecs(msecs);
}

void QZ_Clock::reset()
{
    fixedNow() = QDateTime();
}
