/*
 * Draws translucent circles on the map and keeps their overlay ids, which is how
 * clrAllCircleMarker can take exactly these off again.
 */
#include "QZ_AccuracyCircles.h"

#include "QZ_MapView.h"

QColor QZ_AccuracyCircles::circleColor(int locType)
{
    // 0.3 of 255 is 76.5, which qRound makes 77.
    const int alpha = qRound(0.3 * 255);
    switch (locType) {
    case 1:
        return QColor(103, 221, 84, alpha);
    case 2:
        return QColor(249, 115, 56, alpha);
    default:
        return QColor(10, 148, 255, alpha);
    }
}

void QZ_AccuracyCircles::add(const QGeoCoordinate &position, double radius, int locType, bool outlined)
{
    if (radius <= 0)
        return;
    const QColor colour = circleColor(locType);
    mCircles.append(outlined ? mMap->addCircle(position, radius, colour, colour, 1) : mMap->addCircle(position, radius, colour));
}

void QZ_AccuracyCircles::clrAllCircleMarker()
{
    for (int circle : std::as_const(mCircles))
        mMap->removeOverlay(circle);
    // Forgotten once removed, so that a later clear does not remove the same ids again.
    mCircles.clear();
}
