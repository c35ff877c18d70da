// Point in polygon read straight from a fence record, for the fence-drawing screen; the prepared
// fences of the judgements (QZ_GeoArea) answer as it does. Coordinates are plane coordinates in
// degrees (x = latitude, y = longitude), in double precision throughout.
#include "QZ_AlertEnigne.h"

#include "QZ_GeoArea.h"

#include <algorithm>

QRectF QZ_AlertEnigne::getMaxRect(const QList<QPointF> &points)
{
    return QZ_GeoArea::boundingBox(points);
}

bool QZ_AlertEnigne::isIntersersectantExGeoPointGeoPoint(const QPointF &point, const QPointF &from, const QPointF &to)
{
    if (from.y() == to.y())
        return false;
    if (point.y() < std::min(from.y(), to.y()) || point.y() > std::max(from.y(), to.y()))
        return false;
    const double edgeX = from.x() + (point.y() - from.y()) * (to.x() - from.x()) / (to.y() - from.y());
    return edgeX > point.x();
}

int QZ_AlertEnigne::isPointInPolygonPositions(const QPointF &point, const QList<QPointF> &polygon)
{
    const QRectF box = getMaxRect(polygon);
    // Half-open: a point on the upper edges of the box is outside; an empty box holds nothing.
    const bool inBox = box.left() <= point.x() && point.x() < box.left() + box.width() && box.top() <= point.y()
        && point.y() < box.top() + box.height();
    if (!inBox || polygon.isEmpty())
        return -1;
    int crossings = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF &from = polygon.at(i);
        const QPointF &to = polygon.at((i + 1) % polygon.size());
        if (isIntersersectantExGeoPointGeoPoint(point, from, to))
            ++crossings;
    }
    return crossings % 2 == 1 ? 1 : -1;
}

int QZ_AlertEnigne::isPointInPolygonPositions(const QPointF &point, const QVariantList &positions)
{
    return isPointInPolygonPositions(point, QZ_GeoArea::fencePoints(positions));
}
