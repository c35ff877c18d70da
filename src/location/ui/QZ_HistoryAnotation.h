#pragma once

#include <QGeoCoordinate>

// One point of the shown day on the map: where it stands, its index in the day's point list and
// the map marker that draws its dot.
struct QZ_HistoryAnotation {
    QGeoCoordinate coordinate;
    qint32 mIndexInDay = 0;
    int markerId = 0;
};
