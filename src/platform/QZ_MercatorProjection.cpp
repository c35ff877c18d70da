/*
 * Converts between coordinates and points on a square plane whose side doubles with each zoom
 * level. toWorld and toCoordinate are inverses within the latitude limits, and the two span
 * methods solve for the zoom at which a span fills a given length. Their results can be fractional
 * and are not held to kMinZoom.
 */
#include "QZ_MercatorProjection.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

double QZ_MercatorProjection::worldSize(double zoom)
{
    return kTileSize * std::exp2(zoom);
}

QPointF QZ_MercatorProjection::toWorld(const QGeoCoordinate &coordinate, double zoom)
{
    const double size = worldSize(zoom);
    // At a pole sinLat would reach 1 or -1 and the logarithm below would have no finite value.
    const double latitude = std::clamp(coordinate.latitude(), -kMaxLatitude, kMaxLatitude);
    const double x = (coordinate.longitude() + 180.0) / 360.0 * size;
    const double sinLat = std::sin(qDegreesToRadians(latitude));
    const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * M_PI)) * size;
    return {x, y};
}

QGeoCoordinate QZ_MercatorProjection::toCoordinate(const QPointF &world, double zoom)
{
    const double size = worldSize(zoom);
    if (!std::isfinite(world.x()) || !std::isfinite(world.y()) || !(size > 0))
        return {};
    // The plane repeats east and west: a point past either edge is the same place one world over.
    double longitude = std::fmod(world.x() / size * 360.0, 360.0);
    // fmod keeps the sign: x = -64 at zoom 0 gives -90, then 270, and finally longitude 90.
    if (longitude < 0)
        longitude += 360.0;
    longitude -= 180.0;
    const double n = M_PI - 2.0 * M_PI * world.y() / size;
    const double latitude = qRadiansToDegrees(std::atan(std::sinh(n)));
    return {std::clamp(latitude, -kMaxLatitude, kMaxLatitude), longitude};
}

double QZ_MercatorProjection::zoomForLongitudeSpan(double degrees, double points)
{
    if (degrees <= 0 || points <= 0)
        return kMaxZoom;
    // 360 degrees over 512 points gives log2(512 * 360 / (360 * 256)) = 1.
    return std::log2(points * 360.0 / (degrees * kTileSize));
}

double QZ_MercatorProjection::zoomForLatitudeSpan(double centerLatitude, double degrees, double points)
{
    if (degrees <= 0 || points <= 0)
        return kMaxZoom;
    // The span's extent on the plane at zoom 0, then the zoom that stretches it over the points.
    const QPointF top = toWorld(QGeoCoordinate(centerLatitude + degrees / 2, 0), 0);
    const QPointF bottom = toWorld(QGeoCoordinate(centerLatitude - degrees / 2, 0), 0);
    const double extent = bottom.y() - top.y();
    // A span wholly past the latitude limit, such as 87 to 89, clamps to a single line with extent
    // 0.
    return extent > 0 ? std::log2(points / extent) : kMaxZoom;
}
