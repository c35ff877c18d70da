#pragma once

#include <QGeoCoordinate>
#include <QPointF>

// The Web Mercator plane of XYZ tiles: at zoom z the world is 256 × 2^z points square, x growing
// east from longitude −180 and y growing south from latitude +85.0511.
class QZ_MercatorProjection {
public:
    static constexpr int kTileSize = 256;
    static constexpr double kMaxLatitude = 85.05112878;
    static constexpr double kMinZoom = 2;
    static constexpr double kMaxZoom = 19;

    static double worldSize(double zoom);
    static QPointF toWorld(const QGeoCoordinate &coordinate, double zoom);
    // Longitude wrapped into [-180, 180), latitude clamped to the plane's limits; an invalid
    // coordinate for a point that is not finite.
    static QGeoCoordinate toCoordinate(const QPointF &world, double zoom);
    // The zoom at which a span of degrees covers the given number of points (longitude, or
    // latitude around a centre).
    static double zoomForLongitudeSpan(double degrees, double points);
    static double zoomForLatitudeSpan(double centerLatitude, double degrees, double points);
};
