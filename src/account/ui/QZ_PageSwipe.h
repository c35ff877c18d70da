#pragma once

#include <QObject>
#include <QPoint>

class QScrollArea;
class QWidget;

// Moves a paging strip by hand: a drag (mouse, or a finger whose touches arrive as mouse events)
// follows the pointer and, when it lifts, settles one page on in the drag's direction once it
// went a quarter of a page; a horizontal wheel turns one page a notch, adding up a touchpad's
// small steps. A drag that starts on a child which takes presses itself (a picture button) moves
// the strip and does not press it.
//   auto *swipe = new QZ_PageSwipe(strip);
//   swipe->watch(button);
//   connect(swipe, &QZ_PageSwipe::settled, this, [](int page) { ... });
class QZ_PageSwipe : public QObject {
    Q_OBJECT
public:
    static constexpr int kWheelNotch = 120;

    explicit QZ_PageSwipe(QScrollArea *strip);

    void watch(QWidget *child);
    int pageCount() const;
    bool isDragging() const { return mDragging; }

signals:
    // The hand moved the strip (a drag began, a wheel turned): an automatic step should wait.
    void touched();
    void settled(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(QPoint global);
    bool move(QObject *watched, QPoint global);
    bool release(QObject *watched);
    bool wheel(QPoint angle);
    void settleOn(int page);
    int currentPage() const;

    QScrollArea *mStrip; // the parent: it outlives this
    QPoint mPressAt;
    int mPressOffset = 0;
    bool mPressed = false;
    bool mDragging = false;
    int mWheelSum = 0;
};
