#include "QZ_GeoArea.h"

#include <QGeoCoordinate>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Up to this many edges a polygon is one band: splitting would cost more than it saves.
constexpr size_t kEdgesInOneBand = 8;
constexpr int kMostBands = 1024;
// Edges crossing several bands are kept once per band; a polygon of long edges gets fewer bands
// rather than a copy of every edge in every band.
constexpr size_t kMostCopiesPerEdge = 4;
} // namespace

// The polygon's non-horizontal edges, grouped into horizontal bands of equal height: a position
// is tested only against the edges of its own band. The band of a y value only grows with y, so an
// edge listed in the bands of its lowest and highest y, and all between, is in the band of every
// y it spans.
struct QZ_GeoArea::Polygon {
    struct Edge {
        double x1, y1, dx, dy; // start and direction: the crossing is x1 + (y - y1) * dx / dy
        double yLo, yHi;
    };
    double minY = 0;
    double bandScale = 0;                          // bands per degree of y
    int bands = 1;
    std::vector<Edge> edges;       // band by band
    std::vector<size_t> bandStart; // band b holds edges[bandStart[b]] up to edges[bandStart[b + 1]]

    int bandOf(double y) const
    {
        const double t = (y - minY) * bandScale;
        if (!(t > 0))
            return 0;
        return t >= bands ? bands - 1 : int(t);
    }
    void fillBands(const std::vector<Edge> &all, int bandCount, double height);
};

void QZ_GeoArea::Polygon::fillBands(const std::vector<Edge> &all, int bandCount, double height)
{
    for (;;) {
        bands = bandCount;
        bandScale = bandCount > 1 && height > 0 && std::isfinite(bandCount / height) ? bandCount / height : 0;
        size_t copies = 0;
        for (const Edge &edge : all)
            copies += size_t(bandOf(edge.yHi) - bandOf(edge.yLo) + 1);
        if (bandCount == 1 || copies <= kMostCopiesPerEdge * all.size())
            break;
        bandCount /= 2;
    }
    std::vector<size_t> counts(size_t(bands), 0);
    for (const Edge &edge : all) {
        for (int b = bandOf(edge.yLo); b <= bandOf(edge.yHi); ++b)
            ++counts[size_t(b)];
    }
    bandStart.assign(size_t(bands) + 1, 0);
    for (int b = 0; b < bands; ++b)
        bandStart[size_t(b) + 1] = bandStart[size_t(b)] + counts[size_t(b)];
    edges.resize(bandStart.back());
    std::vector<size_t> next(bandStart.begin(), bandStart.end() - 1);
    for (const Edge &edge : all) {
        for (int b = bandOf(edge.yLo); b <= bandOf(edge.yHi); ++b)
            edges[next[size_t(b)]++] = edge;
    }
}

QZ_GeoArea QZ_GeoArea::polygon(const QList<QPointF> &points)
{
    QZ_GeoArea area;
    if (points.isEmpty())
        return area;
    auto shape = std::make_shared<Polygon>();
    // The far edges as origin + size, rounded as the record-based test rounds them.
    const QRectF box = boundingBox(points);
    area.mMinX = box.left();
    area.mXEnd = box.left() + box.width();
    area.mMinY = box.top();
    area.mYEnd = box.top() + box.height();
    shape->minY = box.top();

    std::vector<Polygon::Edge> all;
    all.reserve(size_t(points.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF &from = points.at(i);
        const QPointF &to = points.at((i + 1) % points.size());
        if (from.y() == to.y())
            continue; // a horizontal edge is never crossed
        all.push_back({from.x(), from.y(), to.x() - from.x(), to.y() - from.y(), std::min(from.y(), to.y()),
                       std::max(from.y(), to.y())});
    }
    const int bands = all.size() <= kEdgesInOneBand ? 1 : int(std::min<size_t>(all.size() / 2, kMostBands));
    shape->fillBands(all, bands, box.height());
    area.mPolygon = std::move(shape);
    return area;
}

QZ_GeoArea QZ_GeoArea::circle(const QPointF &centre, double radiusMeters)
{
    QZ_GeoArea area;
    area.mMinX = area.mMinY = -std::numeric_limits<double>::infinity();
    area.mXEnd = area.mYEnd = std::numeric_limits<double>::infinity();
    area.mCircle = Circle{centre, radiusMeters};
    return area;
}

QZ_GeoArea QZ_GeoArea::fromFenceRecord(const QVariantMap &fence)
{
    return polygon(fencePoints(fence.value(QStringLiteral("cors")).toList()));
}

QList<QZ_GeoArea> QZ_GeoArea::fromFenceRecords(const QVariantList &fences)
{
    QList<QZ_GeoArea> areas;
    areas.reserve(fences.size());
    for (const QVariant &fence : fences)
        areas.append(fromFenceRecord(fence.toMap()));
    return areas;
}

QList<QPointF> QZ_GeoArea::fencePoints(const QVariantList &positions)
{
    QList<QPointF> points;
    points.reserve(positions.size());
    for (const QVariant &item : positions) {
        const QVariantList pair = item.toList();
        if (pair.isEmpty())
            continue;
        bool latOk = false, lonOk = false;
        const double lat = pair.first().toDouble(&latOk);
        const double lon = pair.last().toDouble(&lonOk);
        if (latOk && lonOk && std::isfinite(lat) && std::isfinite(lon))
            points.append(QPointF(lat, lon));
    }
    return points;
}

QRectF QZ_GeoArea::boundingBox(const QList<QPointF> &points)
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

bool QZ_GeoArea::circleContains(const QPointF &position) const
{
    return distanceMeters(position, mCircle->centre) <= mCircle->radiusMeters;
}

bool QZ_GeoArea::polygonContains(double x, double y) const
{
    const Polygon &p = *mPolygon;
    const int band = p.bands == 1 ? 0 : p.bandOf(y);
    const Polygon::Edge *edge = p.edges.data() + p.bandStart[size_t(band)];
    const Polygon::Edge *const end = p.edges.data() + p.bandStart[size_t(band) + 1];
    // The same sums as the record-based test, so both answer alike to the last bit (dy is never 0).
    bool inside = false;
    for (; edge != end; ++edge) {
        if (y < edge->yLo || y > edge->yHi)
            continue;
        if (edge->x1 + (y - edge->y1) * edge->dx / edge->dy > x)
            inside = !inside;
    }
    return inside;
}

double QZ_GeoArea::distanceMeters(const QPointF &from, const QPointF &to)
{
    const QGeoCoordinate a(from.x(), from.y());
    const QGeoCoordinate b(to.x(), to.y());
    if (!a.isValid() || !b.isValid())
        return std::numeric_limits<double>::infinity();
    return a.distanceTo(b);
}
