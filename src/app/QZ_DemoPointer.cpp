#include "QZ_DemoPointer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void QZ_DemoPointer::click(QWidget *window, const QPoint &point)
{
    if (!window || !window->windowHandle())
        return;
    QWindow *handle = window->windowHandle();
    const QPointF global = window->mapToGlobal(QPointF(point));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}

void QZ_DemoPointer::tap(QWidget *widget)
{
    if (widget)
        click(widget->window(), widget->mapTo(widget->window(), widget->rect().center()));
}
