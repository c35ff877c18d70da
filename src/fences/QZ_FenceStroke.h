#pragma once

#include <QList>
#include <QPointF>

// The path of one finger drawing a fence, in view points: points at least 10 apart, never
// crossing itself, closed into an outline when the finger runs into the path or lifts. An outline
// is usable with at least three points, a closing segment that crosses none of the others and an
// area inside, so a tap, a stroke that doubles back, a bow-tie and a stroke out and back along one
// line are refused rather than saved.
class QZ_FenceStroke {
public:
    static constexpr double kMinSpacing = 10;
    static constexpr int kMinOutlinePoints = 3;
    // An outline narrower than this on average (twice its area over its perimeter) encloses
    // nothing: its points lie on one line, within the drawing's precision.
    static constexpr double kMinMeanWidth = 1;

    enum class Move {
        Ignored, // too close, back onto the point before the last, no stroke, or already closed
        Taken,   // appended: the segment from the previous last point to it is new
        Closed,  // ran into the path: the outline is what lies after the segment it met (unusable when
             // that outline's own closing segment crosses it)
    };

    // Touch-down: the point joins the path (also once closed: it is dropped at the next clear).
    void begin(const QPointF &point);
    Move move(const QPointF &point);
    // Touch-up: closes the outline when its closing segment crosses nothing. False when there is
    // nothing to judge (no point).
    bool end();
    void clear();

    const QList<QPointF> &points() const { return mPoints; }
    bool isClosed() const { return mClosed; }
    bool isUsable() const
    {
        return mClosed && !mSelfCrossing && mPoints.size() >= kMinOutlinePoints && enclosesArea(mPoints);
    }

    // The outline, closed from its last point to its first, is wider on average than kMinMeanWidth.
    static bool enclosesArea(const QList<QPointF> &outline);

    // -1, 0 or 1: the side of the line p0–p1 that p2 lies on; a cross product under one square
    // point in size counts as on the line.
    static int side(const QPointF &p0, const QPointF &p1, const QPointF &p2);
    // Segments a–b and c–d meet; touching counts.
    static bool segmentsIntersect(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d);

private:
    // The first recorded segment a–b meets, -1 for none: for a move every segment but the last
    // (which shares its start); for the closing segment every one but the first and the last.
    int crossingIndex(const QPointF &a, const QPointF &b, bool closing) const;

    QList<QPointF> mPoints;
    bool mClosed = false;
    bool mSelfCrossing = false;
};
