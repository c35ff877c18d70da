#include "QZ_FenceStroke.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

void QZ_FenceStroke::begin(const QPointF &point)
{
    mPoints.append(point);
}

QZ_FenceStroke::Move QZ_FenceStroke::move(const QPointF &point)
{
    if (mClosed || mPoints.isEmpty())
        return Move::Ignored;
    const QPointF last = mPoints.last();
    if (float(QLineF(point, last).length()) < float(kMinSpacing))
        return Move::Ignored;
    const qsizetype n = mPoints.size();
    if (n >= 2 && point == mPoints.at(n - 2))
        return Move::Ignored;
    const int crossed = crossingIndex(point, last, false);
    if (crossed < 0) {
        mPoints.append(point);
        return Move::Taken;
    }
    mPoints.remove(0, crossed + 1);
    mClosed = true;
    // What is left may still close across itself (the path ran back over its own middle).
    mSelfCrossing = crossingIndex(mPoints.first(), mPoints.last(), true) >= 0;
    return Move::Closed;
}

bool QZ_FenceStroke::end()
{
    if (mPoints.isEmpty())
        return false;
    if (!mClosed && crossingIndex(mPoints.first(), mPoints.last(), true) < 0)
        mClosed = true;
    return true;
}

void QZ_FenceStroke::clear()
{
    mPoints.clear();
    mClosed = false;
    mSelfCrossing = false;
}

bool QZ_FenceStroke::enclosesArea(const QList<QPointF> &outline)
{
    double twiceArea = 0;
    double perimeter = 0;
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF &from = outline.at(i);
        const QPointF &to = outline.at((i + 1) % outline.size());
        twiceArea += from.x() * to.y() - to.x() * from.y();
        perimeter += QLineF(from, to).length();
    }
    // Written so that NaN from a hostile point encloses nothing too.
    return std::abs(twiceArea) >= kMinMeanWidth * perimeter && perimeter > 0;
}

int QZ_FenceStroke::side(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    const double cross = (p0.x() - p2.x()) * (p1.y() - p2.y()) - (p0.y() - p2.y()) * (p1.x() - p2.x());
    if (!(std::abs(cross) >= 1)) // NaN from a hostile point counts as on the line too
        return 0;
    return cross > 0 ? 1 : -1;
}

bool QZ_FenceStroke::segmentsIntersect(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    if (std::max(a.x(), b.x()) < std::min(c.x(), d.x()) || std::max(c.x(), d.x()) < std::min(a.x(), b.x())
        || std::max(a.y(), b.y()) < std::min(c.y(), d.y()) || std::max(c.y(), d.y()) < std::min(a.y(), b.y()))
        return false;
    if (side(c, d, a) * side(c, d, b) > 0)
        return false;
    return side(a, b, c) * side(a, b, d) <= 0;
}

int QZ_FenceStroke::crossingIndex(const QPointF &a, const QPointF &b, bool closing) const
{
    const qsizetype n = mPoints.size();
    // The closing segment shares the first point with the first segment and the last point with
    // the last one; the segment before the last is tested too, or a bow-tie would pass.
    const qsizetype first = closing ? 1 : 0;
    for (qsizetype i = first; i < n - 2; ++i) {
        if (segmentsIntersect(a, b, mPoints.at(i), mPoints.at(i + 1)))
            return int(i);
    }
    return -1;
}
