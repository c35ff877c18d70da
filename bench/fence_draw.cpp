// The fence drawing veil: a 2,000-move stroke (an outward spiral that never crosses itself) sent
// to the view as mouse events, each taken move running its crossing test and stroking its one
// segment into the bitmap, then the release with its closing test (which the spiral's closing
// segment fails) and the rebuild of the whole outline; against the same crossing tests over the same points in a plain loop. Prints the
// medians of several rounds and the ratio view / plain loop (lower is better). Goal: at most 5.5,
// the mouse events and the strokes of the segments adding no more than they do now.
#include "BenchVerdict.h"
#include "QZ_AreaAlertDrawView.h"
#include "QZ_FenceStroke.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoal = 5.5; // view / plain loop
constexpr int kMoves = 2000;
constexpr int kRounds = 7;
constexpr int kSide = 600;

// Points 11 apart along a spiral whose turns lie 6 points apart, from the middle of the view.
std::vector<QPointF> spiral()
{
    std::vector<QPointF> points;
    const double gap = 6 / (2 * M_PI);
    double angle = 4 * M_PI;
    while (int(points.size()) <= kMoves) {
        const double radius = gap * angle;
        points.emplace_back(kSide / 2 + radius * std::cos(angle), kSide / 2 + radius * std::sin(angle));
        angle += 11 / radius;
    }
    return points;
}

void send(QWidget *view, QEvent::Type type, const QPointF &point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

double timeView(QZ_AreaAlertDrawView &view, const std::vector<QPointF> &points, bool *taken)
{
    view.clearContext();
    QElapsedTimer timer;
    timer.start();
    send(&view, QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
    for (size_t i = 1; i < points.size(); ++i)
        send(&view, QEvent::MouseMove, points[i], Qt::LeftButton);
    send(&view, QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *taken = int(view.points().size()) == kMoves + 1;
    return ms;
}

// Every move against every earlier segment but the last, then the closing segment, as the view
// tests them; the crossings the moves found.
double timePlainLoop(const std::vector<QPointF> &points, int *crossings)
{
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    // A move with n points recorded tests the segments starting at 0 … n − 3.
    for (size_t n = 2; n < points.size(); ++n)
        for (size_t i = 0; i + 2 < n; ++i)
            found += QZ_FenceStroke::segmentsIntersect(points[n], points[n - 1], points[i], points[i + 1]) ? 1 : 0;
    // The closing segment runs out across the turns: the test stops at the first, as the view's does.
    for (size_t i = 1; i + 2 < points.size(); ++i)
        if (QZ_FenceStroke::segmentsIntersect(points.front(), points.back(), points[i], points[i + 1]))
            break;
    *crossings = found;
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QZ_AreaAlertDrawView view(QRect(0, 0, kSide, kSide));
    const std::vector<QPointF> points = spiral();

    std::vector<double> viewMs, loopMs;
    bool taken = false;
    int crossings = 0;
    for (int round = 0; round < kRounds; ++round) {
        viewMs.push_back(timeView(view, points, &taken));
        loopMs.push_back(timePlainLoop(points, &crossings));
    }
    if (!taken || crossings != 0) {
        std::fprintf(stderr, "the stroke did not take its %d moves without a crossing\n", kMoves);
        return 1;
    }
    const double viewMedian = median(viewMs);
    const double loopMedian = median(loopMs);
    std::printf("stroke of %d moves through the view: %.2f ms (median of %d)\n", kMoves, viewMedian, kRounds);
    std::printf("the same crossing tests in a plain loop: %.2f ms\n", loopMedian);
    const double ratio = viewMedian / loopMedian;
    printVerdict(ratio <= kGoal, "view / plain loop of the crossing tests <= %.1f (%.2f)", kGoal, ratio);
    return 0;
}
