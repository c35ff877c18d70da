#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

// One stroke of the signature pad: its points in touch order, its colour and width.
class QZ_SquiggleMode {
public:
    void addPoint(const QPointF &point) { mPointsArray.append(point); }
    const QList<QPointF> &pointsArray() const { return mPointsArray; }
    QColor strokeColor() const { return mStrokeColor; }
    void setStrokeColor(const QColor &color) { mStrokeColor = color; }
    float lineWidth() const { return mLineWidth; }
    void setLineWidth(float width) { mLineWidth = width; }
    // One point draws nothing: a tap leaves no mark.
    bool leavesMark() const { return mPointsArray.size() >= 2; }

private:
    QList<QPointF> mPointsArray;
    QColor mStrokeColor = Qt::black;
    float mLineWidth = 10.0f;
};
