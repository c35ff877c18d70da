#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

// The usage chart's line: straight blue segments joining the points in order, each point drawn
// 24 points lower than given, so that points of the chart area, which lies 24 points below this
// view's top, land on their circles. Fewer than two points draw nothing. Clear; takes no input.
class QZ_RX27RecordLineView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShiftDown = 24;

    explicit QZ_RX27RecordLineView(QWidget *parent = nullptr);

    void setMPointsArr(const QList<QPointF> &points);
    const QList<QPointF> &mPointsArr() const { return mPointsArr_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPointF> mPointsArr_;
};
