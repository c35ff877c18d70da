#pragma once

#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Input as the guardian gives it: at the point of the window where a widget shows, so the window
// finds what lies under the finger (hit-testing, stacking and propagation included).
namespace WindowInput {

inline QPoint centreInWindow(QWidget *widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

inline void tap(QWidget *widget)
{
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, centreInWindow(widget));
}

// A mouse drag from the widget's centre, sideways by dx, in a few moves.
inline void drag(QWidget *widget, int dx)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint from = centreInWindow(widget);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, from + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// A one-finger swipe from the widget's centre, sideways by dx.
inline void swipe(QWidget *widget, int dx)
{
    static QPointingDevice *finger = QTest::createTouchDevice();
    QWindow *window = widget->window()->windowHandle();
    const QPoint from = centreInWindow(widget);
    QTest::touchEvent(window, finger).press(0, from);
    for (int step = 1; step <= 4; ++step)
        QTest::touchEvent(window, finger).move(0, from + QPoint(dx * step / 4, 0));
    QTest::touchEvent(window, finger).release(0, from + QPoint(dx, 0));
}

} // namespace WindowInput
