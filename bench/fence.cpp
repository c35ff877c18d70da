// Fence judgement: the alarm engine's judge (QZ_AlertJudge::judgeFences on the fences as the cache
// prepares them, called directly on this thread, not through the serial worker) against a plain
// ray-casting loop over the same fences' vertex arrays. 10 fences of 4, 50 and 500 vertices
// around one school, and one stream of positions, most of them inside the fences' bounding boxes
// so that the box test alone does not carry the figure. Prints both rates and the ratio
// judge / plain loop (higher is better) of the medians of several alternating rounds.
#include "BenchVerdict.h"
#include "QZ_AlertJudge.h"
#include "QZ_GeoArea.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int kFences = 10;
constexpr int kPositions = 4096;
constexpr int kRounds = 9;
constexpr qint64 kRoundNanos = 60'000'000;
constexpr double kGoal = 0.9; // judge / plain loop, on every size
constexpr double kSchoolLat = 22.54;
constexpr double kSchoolLon = 113.94;
constexpr double kFenceRadius = 0.002; // degrees, about 200 m

struct PlainPolygon {
    std::vector<double> x, y;
};

bool plainInside(const PlainPolygon &poly, double px, double py)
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

// A star-shaped fence (every other vertex drawn in), shifted and turned a little per fence so the
// ten overlap like the fences of one neighbourhood.
QVariantMap fenceRecord(int fence, int vertices)
{
    QVariantList cors;
    const double turn = 0.37 * fence;
    const double lat = kSchoolLat + 0.0001 * (fence % 3 - 1);
    const double lon = kSchoolLon + 0.0001 * (fence % 4 - 1.5);
    for (int i = 0; i < vertices; ++i) {
        const double angle = turn + 2 * M_PI * i / vertices;
        const double radius = kFenceRadius * (i % 2 ? 0.75 : 1.0);
        cors << QVariant(QVariantList{lat + radius * std::cos(angle), lon + radius * std::sin(angle)});
    }
    return {{"name", QString("fence %1").arg(fence)}, {"areaID", fence}, {"wearID", 77}, {"cors", cors}};
}

template <typename Judge>
double positionsPerSecond(const std::vector<QPointF> &positions, Judge &&judge, long *checksum)
{
    QElapsedTimer timer;
    timer.start();
    long judged = 0;
    while (timer.nsecsElapsed() < kRoundNanos) {
        for (const QPointF &p : positions)
            *checksum += judge(p) ? 1 : 0;
        judged += long(positions.size());
    }
    return judged / (timer.nsecsElapsed() / 1e9);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main()
{
    QRandomGenerator rng(20240613);
    std::vector<QPointF> positions;
    for (int i = 0; i < kPositions; ++i) {
        const double spread = kFenceRadius; // the square the fences are drawn in
        positions.emplace_back(kSchoolLat + spread * (2 * rng.generateDouble() - 1),
                               kSchoolLon + spread * (2 * rng.generateDouble() - 1));
    }

    std::printf("fence: one position judged against %d fences, %d positions, median of %d rounds\n", kFences,
                kPositions, kRounds);
    bool allMet = true;
    for (int vertices : {4, 50, 500}) {
        QVariantList records;
        for (int f = 0; f < kFences; ++f)
            records << fenceRecord(f, vertices);
        const QList<QZ_GeoArea> prepared = QZ_GeoArea::fromFenceRecords(records);
        std::vector<PlainPolygon> plain;
        for (const QVariant &record : records) {
            PlainPolygon poly;
            for (const QPointF &p : QZ_GeoArea::fencePoints(record.toMap().value("cors").toList())) {
                poly.x.push_back(p.x());
                poly.y.push_back(p.y());
            }
            plain.push_back(std::move(poly));
        }
        const auto plainInsideAny = [&plain](const QPointF &p) {
            for (const PlainPolygon &poly : plain) {
                if (plainInside(poly, p.x(), p.y()))
                    return true;
            }
            return false;
        };

        int inABox = 0, inAFence = 0, disagreements = 0;
        for (const QPointF &p : positions) {
            const bool boxed = std::any_of(plain.begin(), plain.end(), [&p](const PlainPolygon &poly) {
                return *std::min_element(poly.x.begin(), poly.x.end()) <= p.x()
                    && p.x() < *std::max_element(poly.x.begin(), poly.x.end())
                    && *std::min_element(poly.y.begin(), poly.y.end()) <= p.y()
                    && p.y() < *std::max_element(poly.y.begin(), poly.y.end());
            });
            const bool inside = std::any_of(prepared.begin(), prepared.end(),
                                            [&p](const QZ_GeoArea &area) { return area.contains(p); });
            inABox += boxed ? 1 : 0;
            inAFence += inside ? 1 : 0;
            disagreements += inside != plainInsideAny(p) ? 1 : 0;
        }

        QZ_AlertJudge judge;
        const QString imei = QStringLiteral("861234567890123");
        std::vector<double> judgeRates, plainRates;
        long checksum = 0;
        for (int round = 0; round < kRounds; ++round) {
            judgeRates.push_back(positionsPerSecond(
                positions, [&](const QPointF &p) { return judge.judgeFences(imei, prepared, p); }, &checksum));
            plainRates.push_back(positionsPerSecond(positions, plainInsideAny, &checksum));
        }
        const double ratio = median(judgeRates) / median(plainRates);
        allMet = allMet && ratio >= kGoal;
        std::printf("  %3d vertices: judge %10.0f/s, plain loop %10.0f/s, ratio %.2f   "
                    "(%d%% of positions in a box, %d%% in a fence, %d disagreements) [%ld]\n",
                    vertices, median(judgeRates), median(plainRates), ratio, 100 * inABox / kPositions,
                    100 * inAFence / kPositions, disagreements, checksum % 10);
    }
    printVerdict(allMet, "judge at least %.1fx the plain loop on every size", kGoal);
    return 0;
}
