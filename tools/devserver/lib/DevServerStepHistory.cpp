#include "DevServerStepHistory.h"

int DevServerStepHistory::stepsOn(const QString &imei, const QDate &day, int target)
{
    // Each watch has its own rhythm: its IMEI shifts which days are the active ones.
    const qint64 seed = imei.right(4).toLongLong() + day.toJulianDay();
    const int base = target > 0 ? target : 8000;
    if (seed % 3 == 0)
        return base + 200 + int(seed * 37 % 1800); // reached
    return base * (40 + int(seed * 13 % 55)) / 100; // 40 to 94 percent of it
}
