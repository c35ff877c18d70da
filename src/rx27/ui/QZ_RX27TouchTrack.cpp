/*
 * Turns touch events and left-button mouse events into the three track hooks, each given the
 * distance from the origin and an inside flag. Touches are caught in event() and mouse input in
 * its own handlers; both meet in deliver, so a subclass sees one kind of input. No gesture state
 * is kept here: a subclass that drags something must remember what it took hold of.
 */
#include "QZ_RX27TouchTrack.h"

#include "QZ_TouchScrolling.h"

#include <QMouseEvent>
#include <QTouchEvent>

QZ_RX27TouchTrack::QZ_RX27TouchTrack(QWidget *parent) : QWidget(parent)
{
    // Without this attribute Qt sends the widget no touch events.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The finger moves the knob, never the page the track sits in.
    QZ_TouchScrolling::keepOwnDrag(this);
}

bool QZ_RX27TouchTrack::isInsideTouchArea(QPointF local) const
{
    // With the origin at 30, x must lie between 30 and 316, both excluded.
    return local.x() > origin() && local.x() < origin() + kLength && local.y() > 0 && local.y() < height();
}

void QZ_RX27TouchTrack::deliver(Phase phase, QPointF local)
{
    // t is not bounded: a press at x = 10 arrives as -20 with inside false, so a hook must check
    // the flag or limit t itself.
    const qreal t = local.x() - origin();
    const bool inside = isInsideTouchArea(local);
    switch (phase) {
    case Phase::Began:
        trackBegan(t, inside);
        break;
    case Phase::Moved:
        trackMoved(t, inside);
        break;
    case Phase::Ended:
        trackEnded(t, inside);
        break;
    }
}

bool QZ_RX27TouchTrack::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        // Accepting TouchBegin is also what makes Qt send this widget the updates and the end.
        auto *touch = static_cast<QTouchEvent *>(event);
        // The first finger drives the track; taking the touch keeps Qt from making mouse events of it.
        event->accept();
        // first() must not be called on an empty list.
        if (touch->points().isEmpty())
            return true;
        const QPointF local = touch->points().first().position();
        deliver(event->type() == QEvent::TouchBegin ? Phase::Began
                : event->type() == QEvent::TouchEnd ? Phase::Ended
                                                     : Phase::Moved,
                local);
        return true;
    }
    case QEvent::TouchCancel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void QZ_RX27TouchTrack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        deliver(Phase::Began, event->position());
}

void QZ_RX27TouchTrack::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no button of its own, so the held buttons are tested; a release names its
    // button, which has already left buttons().
    if (event->buttons() & Qt::LeftButton)
        deliver(Phase::Moved, event->position());
}

void QZ_RX27TouchTrack::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        deliver(Phase::Ended, event->position());
}
