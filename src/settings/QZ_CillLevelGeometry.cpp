/*
 * Converts between levels and positions on the bar, and tests touches against its edges.
 */
#include "QZ_CillLevelGeometry.h"

#include <algorithm>
#include <cmath>

double QZ_CillLevelGeometry::markerOffset(int level) const
{
    return (std::clamp(level, 1, kLevels) - 1) * step();
}

int QZ_CillLevelGeometry::levelAt(double x) const
{
    const double d = step();
    if (d <= 0)
        return 1;
    // With a bar width of 315, d is 100: x = 150 stays on level 2, and x = 151 goes to level 3.
    int k = int(std::floor(x / d));
    if (x - k * d > d / 2)
        ++k;
    return std::clamp(k, 0, kLevels - 1) + 1;
}

bool QZ_CillLevelGeometry::movesMarker(double x, double y, double barHeight) const
{
    return x > 0 && x < mBarWidth - 10 && y > 0 && y < barHeight;
}

bool QZ_CillLevelGeometry::isInside(double x, double y, double barHeight) const
{
    return x > 0 && x < mBarWidth && y > 0 && y < barHeight;
}
