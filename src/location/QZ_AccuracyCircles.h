#pragma once

#include <QColor>
#include <QList>

class QGeoCoordinate;
class QZ_MapView;

// The circles round the watches on the map, one per located watch, as wide as its fix is
// uncertain and coloured by how it was located (base station green, WiFi orange, else blue).
class QZ_AccuracyCircles {
public:
    explicit QZ_AccuracyCircles(QZ_MapView *map) : mMap(map) {}

    static QColor circleColor(int locType);

    // Nothing for a radius that is not positive; outlined draws the edge in the same colour.
    void add(const QGeoCoordinate &position, double radius, int locType, bool outlined);
    void clrAllCircleMarker();
    QList<int> circleOverlays() const { return mCircles; }

private:
    QZ_MapView *mMap;
    QList<int> mCircles;
};
