/*
 * Imitates a finger with mouse events sent to the native window instead of to a widget, so Qt's
 * own dispatch chooses the receiver as it does for real input. Delivery is synchronous: the
 * handlers have been called by the time a method here returns.
 */
#include "QZ_DemoPointer.h"

#include "QZ_DemoReport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
// Needs a window with a native handle, which the callers check or leave to click() to check.
void send(QWidget *window, QEvent::Type type, const QPoint &point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), window->mapToGlobal(QPointF(point)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}
} // namespace

void QZ_DemoPointer::click(QWidget *window, const QPoint &point)
{
    if (!window || !window->windowHandle())
        return;
    send(window, QEvent::MouseButtonPress, point, Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, point, Qt::NoButton);
}

void QZ_DemoPointer::drag(QWidget *widget, const QPoint &by, int steps)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || !window->windowHandle() || steps <= 0)
        return;
    const QPoint start = widget->mapTo(window, widget->rect().center());
    send(window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Multiplies before dividing, so the last move lands exactly on the end point: 100 pixels in 4
    // steps gives 25, 50, 75, 100.
    for (int step = 1; step <= steps; ++step)
        send(window, QEvent::MouseMove, start + by * step / steps, Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}

void QZ_DemoPointer::tap(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    const QPoint point = widget->mapTo(window, widget->rect().center());
    // A finger hits whatever lies on top: say so when that is not the widget meant.
    QWidget *hit = window->childAt(point);
    // A hit on a child, such as a label inside a button, counts as a hit on the widget. After a
    // miss the click is still sent and reaches whatever lies on top.
    if (hit != widget && !widget->isAncestorOf(hit))
        QZ_DemoReport::tapMissed(QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                                     + widget->objectName(),
                                 hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing"));
    click(window, point);
}
