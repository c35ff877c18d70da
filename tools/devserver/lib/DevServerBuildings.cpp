/*
 * Computes building footprints on demand from a hash of grid cell numbers instead of storing them.
 * The constructor projects the map's streets, rivers and areas once into pixels of kGridZoom, and
 * everything after it works in those pixels. within() walks the cells a box touches, draws one
 * candidate per cell and keeps it if isFree() finds no corridor or area in its way. A cell's
 * result depends on its number and the map alone, so neighbouring boxes agree about a building on
 * their shared edge.
 */
#include "DevServerBuildings.h"

#include <QLineF>
#include <QtMath>
#include <cmath>

namespace {
// Comes to about 1.103 m per pixel, so a 40 m wide street has a half-width of about 18.1 pixels.
constexpr double kMetresPerPixel = 156543.03392 * 0.9237 / (1 << DevServerBuildings::kGridZoom); // at 22.5° N
constexpr double kClearance = 3;                                                               // pixels

// Web Mercator: x is the longitude and y the latitude in degrees, and the result's y grows
// southwards. Longitude 0, latitude 0 lands in the middle of the square, at side / 2 on both axes.
QPointF toGrid(const QPointF &lonLat)
{
    const double side = 256.0 * (1 << DevServerBuildings::kGridZoom);
    const double lat = qDegreesToRadians(lonLat.y());
    return {(lonLat.x() + 180.0) / 360.0 * side, (1.0 - std::asinh(std::tan(lat)) / M_PI) / 2.0 * side};
}

QPolygonF toGrid(const QList<QPointF> &points)
{
    QPolygonF polygon;
    for (const QPointF &point : points)
        polygon << toGrid(point);
    return polygon;
}

// Projects p onto the line and clamps t to 0..1, so that a point beyond an end is measured to that
// end: from (13, 4) to the segment (0, 0)-(10, 0), t is 1.3, becomes 1, and the distance is 5. A
// segment of no length takes t = 0, which avoids dividing by zero.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length2, 1.0) : 0.0;
    return QLineF(p, a + ab * t).length();
}

// Spreads the cell number over 64 bits; unsigned arithmetic wraps, so overflow is harmless and
// negative cells work too. Changing a constant here moves the buildings everywhere.
quint64 mixed(qint64 cx, qint64 cy)
{
    quint64 z = quint64(cx) * 0x9E3779B97F4A7C15ULL ^ quint64(cy) * 0xC2B2AE3D27D4EB4FULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double streetMetres(DevServerMapData::StreetClass streetClass)
{
    switch (streetClass) {
    case DevServerMapData::StreetClass::Primary:
        return 40;
    case DevServerMapData::StreetClass::Secondary:
        return 26;
    case DevServerMapData::StreetClass::Tertiary:
        return 18;
    case DevServerMapData::StreetClass::Residential:
        return 11;
    case DevServerMapData::StreetClass::Footway:
        break;
    }
    return 4;
}
} // namespace

DevServerBuildings::DevServerBuildings(const DevServerMapData &map)
{
    // Without a built-up area mBuiltUp stays empty, and within() returns nothing.
    if (map.builtUp.isEmpty())
        return;
    const QPointF corner = toGrid(map.builtUp.topLeft());
    const QPointF opposite = toGrid(map.builtUp.bottomRight());
    // Latitude grows northwards but grid y southwards, so the corners can swap; normalized() keeps
    // the height from coming out negative.
    mBuiltUp = QRectF(corner, opposite).normalized();
    for (const auto &street : map.streets)
        mCorridors.append({toGrid(street.points), streetMetres(street.streetClass) / kMetresPerPixel / 2});
    for (const auto &river : map.rivers)
        mCorridors.append({toGrid(river.points), river.widthMetres / kMetresPerPixel / 2});
    for (const auto &area : map.areas)
        mAreas.append(toGrid(area.points));
}

bool DevServerBuildings::isFree(const QRectF &footprint) const
{
    const QPointF centre = footprint.center();
    // Treats the footprint as the circle through its corners, whatever the street's direction. A
    // footprint of 30 by 40 has a reach of 25 + 3 = 28 pixels, to which the corridor's half-width
    // is added.
    const double reach = std::hypot(footprint.width(), footprint.height()) / 2 + kClearance;
    for (const Corridor &corridor : mCorridors)
        for (qsizetype i = 1; i < corridor.line.size(); ++i)
            if (distanceToSegment(centre, corridor.line.at(i - 1), corridor.line.at(i)) < reach + corridor.halfWidth)
                return false;
    // The bounding box test comes first because it is cheap and spares most areas the polygon
    // tests.
    for (const QPolygonF &area : mAreas)
        if (area.boundingRect().intersects(footprint) && (area.containsPoint(centre, Qt::OddEvenFill)
                                                          || area.containsPoint(footprint.topLeft(), Qt::OddEvenFill)
                                                          || area.containsPoint(footprint.bottomRight(), Qt::OddEvenFill)))
            return false;
    return true;
}

QList<QRectF> DevServerBuildings::within(const QRectF &box) const
{
    QList<QRectF> footprints;
    const QRectF area = box.intersected(mBuiltUp);
    if (area.isEmpty())
        return footprints;
    // Takes each cell the clipped box touches, so a returned footprint may reach beyond the box.
    for (qint64 cx = qint64(std::floor(area.left() / kCell)); cx <= qint64(std::floor(area.right() / kCell)); ++cx) {
        for (qint64 cy = qint64(std::floor(area.top() / kCell)); cy <= qint64(std::floor(area.bottom() / kCell)); ++cy) {
            // One number serves all the draws, each from its own bits: 190 of 256 values build
            // (about 74 %), the width is 18..39, the height 16..39 and the shift -4..4.
            const quint64 dice = mixed(cx, cy);
            if ((dice & 0xff) >= 190)
                continue; // an open yard
            const double width = 18 + double((dice >> 8) % 22);
            const double height = 16 + double((dice >> 16) % 24);
            const double dx = double(int((dice >> 24) % 9) - 4);
            const double dy = double(int((dice >> 32) % 9) - 4);
            // Centred in the cell, then shifted. The largest size, 39, leaves 4.5 pixels on each
            // side and the shift takes at most 4, so a footprint stays inside its cell and cannot
            // overlap a neighbour's.
            const QRectF footprint(cx * kCell + (kCell - width) / 2 + dx, cy * kCell + (kCell - height) / 2 + dy, width, height);
            if (mBuiltUp.contains(footprint.center()) && isFree(footprint))
                footprints.append(footprint);
        }
    }
    return footprints;
}
