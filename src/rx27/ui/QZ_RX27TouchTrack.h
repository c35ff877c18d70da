#pragma once

#include <QWidget>

// A track that follows one finger or the mouse: presses, moves and releases arrive as the
// position along the track (from its origin) and whether the point lies strictly inside the
// touch area, whichever of mouse or touch events the platform sends. The touch area starts at the
// origin, is kLength points long and as high as the widget.
class QZ_RX27TouchTrack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 286;
    // Room on either side of the touch area for knobs and labels that stand on its ends.
    static constexpr int kMargin = 30;

    explicit QZ_RX27TouchTrack(QWidget *parent = nullptr);

    int origin() const { return kMargin; }
    bool isInsideTouchArea(QPointF local) const;

protected:
    virtual void trackBegan(qreal t, bool inside) = 0;
    virtual void trackMoved(qreal t, bool inside) = 0;
    virtual void trackEnded(qreal t, bool inside) = 0;

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Phase { Began, Moved, Ended };
    void deliver(Phase phase, QPointF local);
};
