// Point-in-polygon evaluations per second for fences of 4, 50 and 500 vertices: the alarm engine's
// test on a fence record (as the judgement receives it) and on a prepared polygon, against a plain
// ray-casting loop over coordinate arrays; prints each rate and the ratio to the plain loop.
#include "QZ_AlertEnigne.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
struct Plain {
    std::vector<double> x, y;
};

bool plainInside(const Plain &poly, double px, double py)
{
    bool inside = false;
    const size_t n = poly.x.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        if ((poly.y[i] > py) != (poly.y[j] > py)
            && px < (poly.x[j] - poly.x[i]) * (py - poly.y[i]) / (poly.y[j] - poly.y[i]) + poly.x[i])
            inside = !inside;
    }
    return inside;
}

// A star-shaped fence around a school-sized area, in degrees.
QVariantList fenceCors(int vertices)
{
    QVariantList cors;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * M_PI * i / vertices;
        const double radius = 0.002 * (i % 2 ? 0.8 : 1.0);
        cors << QVariant(QVariantList{22.54 + radius * std::cos(angle), 113.94 + radius * std::sin(angle)});
    }
    return cors;
}

template <typename F>
double ratePerSecond(F &&test, int *hits)
{
    constexpr int kPoints = 64;
    QElapsedTimer timer;
    timer.start();
    long evaluations = 0;
    while (timer.elapsed() < 300) {
        for (int k = 0; k < kPoints; ++k) {
            const double px = 22.5375 + 0.005 * k / kPoints;
            const double py = 113.9375 + 0.005 * ((k * 7) % kPoints) / kPoints;
            *hits += test(px, py) ? 1 : 0;
        }
        evaluations += kPoints;
    }
    return evaluations / (timer.nsecsElapsed() / 1e9);
}
} // namespace

int main()
{
    std::printf("fence: point-in-polygon evaluations per second\n");
    for (int vertices : {4, 50, 500}) {
        const QVariantList cors = fenceCors(vertices);
        const QList<QPointF> polygon = QZ_AlertEnigne::polygonFromPositions(cors);
        Plain plain;
        for (const QPointF &p : polygon) {
            plain.x.push_back(p.x());
            plain.y.push_back(p.y());
        }
        int hits = 0;
        const double record = ratePerSecond(
            [&](double x, double y) { return QZ_AlertEnigne::isPointInPolygonPositions(QPointF(x, y), cors) == 1; },
            &hits);
        const double prepared = ratePerSecond(
            [&](double x, double y) { return QZ_AlertEnigne::isPointInPolygonPositions(QPointF(x, y), polygon) == 1; },
            &hits);
        const double baseline = ratePerSecond([&](double x, double y) { return plainInside(plain, x, y); }, &hits);
        std::printf("  %3d vertices: fence record %10.0f/s (ratio %.2f), prepared %10.0f/s (ratio %.2f), "
                    "plain loop %10.0f/s   [%d hits]\n",
                    vertices, record, record / baseline, prepared, prepared / baseline, baseline, hits);
    }
    return 0;
}
