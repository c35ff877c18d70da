/*
 * Plays a finger on the window: taps, drags and drags that are held before the release. The events
 * go to the native window rather than to a widget, so Qt itself picks the receiver, and a covered
 * widget does not get a tap meant for it. Taps on a widget pass through tapIfOnTop, which clears
 * the world's alerts, looks at what lies on top and then clicks or describes the obstacle.
 */
#include "QZ_DemoPointer.h"

#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoReport.h"
#include "QZ_Demo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// sendEvent returns only after the event is handled, so the effects of a press are in place before
// the next event. The point is in the window's coordinates.
void send(QWidget *window, QEvent::Type type, const QPoint &point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), window->mapToGlobal(QPointF(point)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}
// What took a tap, with the texts of the layer it belongs to (an alert's title and message), so a
// report says which popup was in the way.
QString describeHit(QWidget *window, QWidget *hit)
{
    if (!hit)
        return QStringLiteral("nothing");
    QString description = QString::fromLatin1(hit->metaObject()->className());
    // Climbs to the child directly under the window, the whole popup or screen that holds the hit.
    QWidget *layer = hit;
    while (layer->parentWidget() && layer->parentWidget() != window)
        layer = layer->parentWidget();
    QStringList texts;
    for (const QLabel *label : layer->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << QLatin1Char('"') + label->text() + QLatin1Char('"');
    if (!texts.isEmpty())
        description += QStringLiteral(" (") + texts.mid(0, 3).join(QStringLiteral(", ")) + QLatin1Char(')');
    return description;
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
    if (const std::optional<QPoint> end = pressAndMove(widget, by, steps))
        send(widget->window(), QEvent::MouseButtonRelease, *end, Qt::NoButton);
}

void QZ_DemoPointer::dragAndHold(QWidget *widget, const QPoint &by, int holdMsecs, const std::function<void()> &released,
                                 const std::function<void()> &held, int steps)
{
    const std::optional<QPoint> end = pressAndMove(widget, by, steps);
    if (!end)
        return;
    // The window is the timer's context and the widget is not captured, so the widget may vanish
    // during the hold. If the window goes first, neither callback runs.
    QTimer::singleShot(holdMsecs, widget->window(), [window = widget->window(), end = *end, held, released] {
        if (held)
            held();
        send(window, QEvent::MouseButtonRelease, end, Qt::NoButton);
        if (released)
            released();
    });
}

std::optional<QPoint> QZ_DemoPointer::pressAndMove(QWidget *widget, const QPoint &by, int steps)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || !window->windowHandle() || steps <= 0)
        return std::nullopt;
    const QPoint start = widget->mapTo(window, widget->rect().center());
    send(window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Multiplying before dividing makes the last move land exactly on start + by, where the
    // release follows: 100 pixels in 4 steps give 25, 50, 75 and 100.
    for (int step = 1; step <= steps; ++step)
        send(window, QEvent::MouseMove, start + by * step / steps, Qt::LeftButton);
    return start + by;
}

// Clicks once either way: a blocked tap is reported and then still sent, landing on whatever
// covers the widget.
void QZ_DemoPointer::tap(QWidget *widget)
{
    if (!widget)
        return;
    const QString hit = tapIfOnTop(widget);
    if (hit.isEmpty())
        return;
    QZ_DemoReport::tapMissed(QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                                 + widget->objectName(),
                             hit);
    click(widget->window(), widget->mapTo(widget->window(), widget->rect().center()));
}

QString QZ_DemoPointer::tapIfOnTop(QWidget *widget)
{
    return tapIfOnTop(widget, widget->rect().center());
}

QString QZ_DemoPointer::tapIfOnTop(QWidget *widget, const QPoint &at)
{
    QWidget *window = widget->window();
    // The world's alarms pop up at any moment, on a loaded machine between a tour's last look and
    // its tap: answered first, as a user would, unless the tap is meant for an alert itself.
    bool inAlert = false;
    for (QWidget *up = widget; up && !inAlert; up = up->parentWidget())
        inAlert = qobject_cast<QZ_CustomTitleAlertView *>(up) != nullptr;
    if (!inAlert)
        QZ_Demo::answerWorldAlerts(window);
    // Worked out after the alerts are answered, since an answer may shift the layout.
    const QPoint point = widget->mapTo(window, at);
    // A finger hits whatever lies on top.
    QWidget *hit = window->childAt(point);
    // A hit on a child, such as a label inside a button, counts as a hit on the widget.
    if (hit != widget && !widget->isAncestorOf(hit))
        return describeHit(window, hit);
    click(window, point);
    return {};
}
