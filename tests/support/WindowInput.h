#pragma once

#include <QPointingDevice>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// Input as a user gives it: delivered to the top-level window at the point touched, so that the
// window's hit-testing and stacking decide which widget gets it.
namespace WindowInput {

inline QWidget *topOf(QWidget *widget)
{
    return widget->window();
}

// The point of the window over the widget's point (its centre by default).
inline QPoint pointOver(QWidget *widget, QPoint local = QPoint(-1, -1))
{
    if (local == QPoint(-1, -1))
        local = widget->rect().center();
    return widget->mapTo(topOf(widget), local);
}

// The one touch screen every finger of the tests touches.
inline QPointingDevice *touchScreen()
{
    static QPointingDevice *screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return screen;
}

inline void tap(QWidget *widget, QPoint local = QPoint(-1, -1))
{
    QTest::mouseClick(topOf(widget)->windowHandle(), Qt::LeftButton, {}, pointOver(widget, local));
}

// A finger's tap on a touch screen at the widget's point (its centre by default).
inline void fingerTap(QWidget *widget, QPoint local = QPoint(-1, -1))
{
    QPointingDevice *screen = touchScreen();
    QWindow *window = topOf(widget)->windowHandle();
    const QPoint at = pointOver(widget, local);
    QTest::touchEvent(window, screen).press(0, at, window);
    QTest::touchEvent(window, screen).release(0, at, window);
}

// A mouse drag from the widget's point by the distance, in steps.
inline void drag(QWidget *widget, QPoint from, QPoint by, int steps = 8)
{
    QWindow *window = topOf(widget)->windowHandle();
    const QPoint start = pointOver(widget, from);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, start + by * i / steps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + by);
}

// A one-finger swipe on a touch screen from the widget's point by the distance, in steps.
inline void swipe(QWidget *widget, QPoint from, QPoint by, int steps = 8)
{
    QPointingDevice *screen = touchScreen();
    QWindow *window = topOf(widget)->windowHandle();
    const QPoint start = pointOver(widget, from);
    QTest::touchEvent(window, screen).press(0, start, window);
    for (int i = 1; i <= steps; ++i)
        QTest::touchEvent(window, screen).move(0, start + by * i / steps, window);
    QTest::touchEvent(window, screen).release(0, start + by, window);
}

// One wheel event over the widget's point: angle in eighths of a degree (120 a notch), pixels as
// a touchpad gives them (none from a mouse), the phase of a touchpad gesture, and its time in ms.
inline void wheel(QWidget *widget, QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase,
                  quint64 timestamp = 0)
{
    QWindow *window = topOf(widget)->windowHandle();
    const QPointF local = pointOver(widget);
    QWheelEvent event(local, window->mapToGlobal(local), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
    event.setTimestamp(timestamp);
    // As the window system delivers it: sendEvent would mark it synthesized, and Qt passes a
    // synthesized wheel to no parent of the widget under the pointer.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
    QCoreApplication::processEvents();
}

} // namespace WindowInput
