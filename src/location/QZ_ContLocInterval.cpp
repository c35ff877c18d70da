/*
 * Converts between slider positions, stop numbers and minutes, with stops() as the one table of
 * minutes behind both directions.
 */
#include "QZ_ContLocInterval.h"

#include "QZ_SocketCommandSupport.h"

#include <algorithm>
#include <cmath>

QStringList QZ_ContLocInterval::stops()
{
    return {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")};
}

int QZ_ContLocInterval::minutes(int stop)
{
    return stops().value(std::clamp(stop, 0, kStopCount - 1)).toInt();
}

int QZ_ContLocInterval::stopForInterval(const QVariant &interval)
{
    // Whole division: 659 seconds give 10 minutes and so stop 2.
    const qint64 wanted = QZ_SocketCommandSupport::integerValue(interval) / 60;
    const int found = int(stops().indexOf(QString::number(wanted)));
    return found < 0 ? 0 : found;
}

int QZ_ContLocInterval::nearestStop(double x, double trackWidth)
{
    const double step = (trackWidth - kMarkAllowance) / (kStopCount - 1);
    if (step <= 0 || x <= 0)
        return 0;
    // On a track 215 wide the step is 50: x = 80 gives 1 with 30 left, more than half a step, so
    // stop 2; x = 75 leaves exactly 25 and stays at 1.
    int n = int(std::floor(x / step));
    if (x - n * step > step / 2)
        ++n;
    return std::min(n, kStopCount - 1);
}

double QZ_ContLocInterval::stopPosition(int stop, double trackWidth)
{
    return std::clamp(stop, 0, kStopCount - 1) * (trackWidth - kMarkAllowance) / (kStopCount - 1);
}
