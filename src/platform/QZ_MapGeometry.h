#pragma once

#include <QGeoCoordinate>

// What a map shows, in the two vocabularies of the map services: a region (centre and span in
// degrees, AMap) and a camera (target and zoom level, Google).
struct QZ_CoordinateRegion {
    QGeoCoordinate center;
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct QZ_CameraPosition {
    QGeoCoordinate target;
    double zoom = 0;
};
