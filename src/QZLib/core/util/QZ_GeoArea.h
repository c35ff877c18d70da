#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

// An area a watch can be in, prepared once when its record changes so that judging a position
// reads only numbers: a fence polygon or a circle around a place. Fences, places and the
// home-school reminders all judge through it. Copies share the prepared data, which never changes,
// so a copy may be judged on any thread.
//
// Positions are (x = latitude, y = longitude) in degrees. A polygon is tested on the plane of the
// degrees, without projection or wrapping, and answers as QZ_AlertEnigne::isPointInPolygonPositions
// does: its bounding box is half-open (a point on the box's upper edges is outside), and a ray
// towards growing x counts the edges whose y range, both ends included, holds the point's y and
// that cross strictly beyond it. A circle holds the positions whose geodesic distance from its
// centre is at most its radius.
class QZ_GeoArea {
public:
    QZ_GeoArea() = default; // holds no position

    static QZ_GeoArea polygon(const QList<QPointF> &points);
    static QZ_GeoArea circle(const QPointF &centre, double radiusMeters);
    // A fence record's "cors": points [latitude, ..., longitude].
    static QZ_GeoArea fromFenceRecord(const QVariantMap &fence);
    static QList<QZ_GeoArea> fromFenceRecords(const QVariantList &fences);
    // The points of a "cors" list; entries that are not pairs of finite numbers are left out.
    static QList<QPointF> fencePoints(const QVariantList &positions);
    // Origin at the smallest x and y, size up to the largest; the zero rectangle for no points.
    static QRectF boundingBox(const QList<QPointF> &points);

    bool contains(const QPointF &position) const
    {
        // The box first, without leaving the caller's loop: most areas are far from most positions.
        const double x = position.x(), y = position.y();
        if (!(mMinX <= x && x < mXEnd && mMinY <= y && y < mYEnd))
            return false;
        return mPolygon ? polygonContains(x, y) : circleContains(position);
    }

    // Geodesic distance in metres between two positions, as the map computes it
    // (QGeoCoordinate::distanceTo); infinite when either is no place on the earth, so that a bad
    // coordinate never counts as near.
    static double distanceMeters(const QPointF &from, const QPointF &to);

private:
    struct Polygon;
    struct Circle {
        QPointF centre;
        double radiusMeters;
    };
    bool polygonContains(double x, double y) const;
    bool circleContains(const QPointF &position) const;

    // The half-open box [mMinX, mXEnd) x [mMinY, mYEnd) outside which the area holds nothing: a
    // polygon's bounding box, the whole plane for a circle, nothing for an empty area.
    double mMinX = 0, mXEnd = 0, mMinY = 0, mYEnd = 0;
    std::shared_ptr<const Polygon> mPolygon; // set for a polygon
    std::optional<Circle> mCircle;           // set for a circle
};
