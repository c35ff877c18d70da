#pragma once

#include "QZ_FenceStroke.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

// The veil over the fence screen's map while a fence is drawn with one finger or the mouse: it
// records the stroke (QZ_FenceStroke), strokes each taken segment into its bitmap, redraws the
// whole outline when the stroke closes or ends, and reports the outline in its own points. The
// map shows dimmed through it.
class QZ_AreaAlertDrawView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLineWidth = 3;
    static inline const QColor kVeilColor{0, 0, 0, 51};

    explicit QZ_AreaAlertDrawView(const QRect &frame, QWidget *parent = nullptr);

    // Back to empty: no points, a clear bitmap.
    void clearContext();

    const QList<QPointF> &points() const { return mStroke.points(); }
    bool mComplete() const { return mStroke.isClosed(); }
    // What has been stroked so far, at the view's pixel ratio.
    const QImage &bitmap() const { return mBitmap; }

signals:
    // The stroke has ended or run into itself: complete is whether the outline is usable.
    void touchEndInDrawViewPoints(bool complete, const QList<QPointF> &points);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void touchBegan(const QPointF &point);
    void touchMoved(const QPointF &point);
    void touchEnded();
    void strokeSegment(const QPointF &from, const QPointF &to);
    void rebuildPath();
    void makeBitmap();

    QZ_FenceStroke mStroke;
    QImage mBitmap;
};
