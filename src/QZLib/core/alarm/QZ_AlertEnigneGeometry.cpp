// Point in polygon for the alarm engine and the fence-drawing screen. Coordinates are plane
// coordinates in degrees (x = latitude, y = longitude), in double precision throughout.
#include "QZ_AlertEnigne.h"

#include <algorithm>

QList<QPointF> QZ_AlertEnigne::polygonFromPositions(const QVariantList &positions)
{
    QList<QPointF> polygon;
    polygon.reserve(positions.size());
    for (const QVariant &item : positions) {
        const QVariantList pair = item.toList();
        if (pair.isEmpty())
            continue;
        bool latOk = false, lonOk = false;
        const double lat = pair.first().toDouble(&latOk);
        const double lon = pair.last().toDouble(&lonOk);
        if (latOk && lonOk)
            polygon.append(QPointF(lat, lon));
    }
    return polygon;
}

QRectF QZ_AlertEnigne::getMaxRect(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return QRectF();
    double minX = points.first().x(), maxX = minX;
    double minY = points.first().y(), maxY = minY;
    for (const QPointF &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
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
    return isPointInPolygonPositions(point, polygonFromPositions(positions));
}
