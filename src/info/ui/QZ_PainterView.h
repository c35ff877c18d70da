#pragma once

#include "QZ_SquiggleMode.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

// The signature pad's drawing view: every touch draws a free-hand stroke (the mouse is one more
// touch). Finished strokes are kept painted in a picture, so a move repaints only the rectangle
// around its newest segment, grown by the pen width; a cancelled touch drops its stroke.
class QZ_PainterView : public QWidget {
    Q_OBJECT
public:
    static constexpr quintptr kMouseKey = ~quintptr(0);

    explicit QZ_PainterView(QWidget *parent = nullptr);

    QColor color() const { return mColor; }
    void setColor(const QColor &color) { mColor = color; }
    float lineWidth() const { return mLineWidth; }
    void setLineWidth(float width) { mLineWidth = width; }

    void resetView();
    // The strokes that follow are grey.
    void erase() { mColor = Qt::gray; }
    // Whether a finished stroke left a mark on the pad.
    bool hasMark() const;
    const QList<QZ_SquiggleMode> &finishSquiggles() const { return mFinishSquiggles; }
    qsizetype squigglesInProgress() const { return mSquigglesDic.size(); }
    // The rectangle the last move asked to repaint.
    QRect lastDirtyRect() const { return mLastDirty; }

    // A stroke per touch, keyed by the touch.
    void touchBegan(quintptr key, const QPointF &point);
    void touchMoved(quintptr key, const QPointF &point);
    void touchEnded(quintptr key);
    void touchCancelled(quintptr key);

signals:
    void marked();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static void drawSquiggle(const QZ_SquiggleMode &squiggle, QPainter &painter);
    void repaintFinished();

    QHash<quintptr, QZ_SquiggleMode> mSquigglesDic;
    QList<QZ_SquiggleMode> mFinishSquiggles;
    QPixmap mFinishedPicture; // the finished strokes, painted once
    QColor mColor = Qt::black;
    float mLineWidth = 5.0f;
    QRect mLastDirty;
};
