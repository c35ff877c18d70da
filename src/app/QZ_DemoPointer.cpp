#include "QZ_DemoPointer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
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
    for (int step = 1; step <= steps; ++step)
        send(window, QEvent::MouseMove, start + by * step / steps, Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}

void QZ_DemoPointer::tap(QWidget *widget)
{
    if (widget)
        click(widget->window(), widget->mapTo(widget->window(), widget->rect().center()));
}
