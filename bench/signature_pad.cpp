// The signature pad: the paint time of one move of a stroke with 1,000 finished strokes on the pad
// (the move repaints the rectangle around its newest segment over the painted picture of the
// finished ones) against a full repaint of the same widget after the same move. Both render into
// an image of the pad's size, offscreen. Prints the medians of several alternating rounds and the
// ratio move / full repaint (lower is better). Goal: at most 0.3, a move costing a small share of
// a full repaint.
#include "BenchVerdict.h"
#include "QZ_PainterView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoal = 0.3; // move / full repaint
constexpr int kWidth = 357;
constexpr int kHeight = 200;
constexpr int kFinishedStrokes = 1000;
constexpr int kPointsPerStroke = 12;
constexpr int kMovesPerRound = 400;
constexpr int kRounds = 7;

QPointF randomPoint(QRandomGenerator &random)
{
    return {random.bounded(double(kWidth)), random.bounded(double(kHeight))};
}

void drawFinishedStrokes(QZ_PainterView &pad, QRandomGenerator &random)
{
    for (int stroke = 0; stroke < kFinishedStrokes; ++stroke) {
        QPointF at = randomPoint(random);
        pad.touchBegan(1, at);
        for (int point = 0; point < kPointsPerStroke; ++point) {
            at += QPointF(random.bounded(12.0) - 6, random.bounded(12.0) - 6);
            pad.touchMoved(1, at);
        }
        pad.touchEnded(1);
    }
}

// Nanoseconds per move: each move of a live stroke, then a render of the region given by dirty.
template<typename Dirty>
double timeMoves(QZ_PainterView &pad, QImage &target, QRandomGenerator &random, Dirty dirty)
{
    QPointF at = randomPoint(random);
    pad.touchBegan(2, at);
    QElapsedTimer timer;
    timer.start();
    for (int move = 0; move < kMovesPerRound; ++move) {
        at = QPointF(std::clamp(at.x() + random.bounded(8.0) - 4, 0.0, double(kWidth)),
                     std::clamp(at.y() + random.bounded(8.0) - 4, 0.0, double(kHeight)));
        pad.touchMoved(2, at);
        const QRegion region = dirty(pad);
        QPainter painter(&target);
        pad.render(&painter, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    }
    const double nanos = double(timer.nsecsElapsed()) / kMovesPerRound;
    pad.touchCancelled(2);
    return nanos;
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
    QZ_PainterView pad;
    pad.resize(kWidth, kHeight);
    pad.show();
    QRandomGenerator random(122);
    drawFinishedStrokes(pad, random);
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);

    std::vector<double> moves, fulls;
    for (int round = 0; round < kRounds; ++round) {
        moves.push_back(timeMoves(pad, target, random, [](QZ_PainterView &view) { return QRegion(view.lastDirtyRect()); }));
        fulls.push_back(timeMoves(pad, target, random, [](QZ_PainterView &view) { return QRegion(view.rect()); }));
    }
    const double move = median(moves), full = median(fulls);
    std::printf("signature pad %dx%d with %d finished strokes, %d moves per round\n", kWidth, kHeight,
                kFinishedStrokes, kMovesPerRound);
    std::printf("  move repainting its segment's rectangle: %8.1f us\n", move / 1000);
    std::printf("  move followed by a full repaint:         %8.1f us\n", full / 1000);
    printVerdict(move / full <= kGoal, "move / full repaint <= %.2f (%.3f)", kGoal, move / full);
    return 0;
}
