#include "QZ_TapRow.h"

#include <QMouseEvent>

QZ_TapRow::QZ_TapRow(QWidget *parent) : QWidget(parent) {}

void QZ_TapRow::cancelPress()
{
    setPressed(false);
}

bool QZ_TapRow::isTapArea(const QPoint &point) const
{
    return rect().contains(point);
}

void QZ_TapRow::pressChanged(bool) {}

void QZ_TapRow::setPressed(bool pressed)
{
    if (pressed == mPressed)
        return;
    mPressed = pressed;
    pressChanged(pressed);
}

bool QZ_TapRow::event(QEvent *event)
{
    switch (event->type()) {
    // A list that turns the press into a scroll takes it back as a grab ends. A row hidden (its
    // list reloaded) or disabled meanwhile hears no release.
    case QEvent::UngrabMouse:
    case QEvent::Hide:
        cancelPress();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled())
            cancelPress();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void QZ_TapRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isTapArea(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // Taken, so that the page under the row does not take it for a press of its own.
    event->accept();
    setPressed(true);
}

void QZ_TapRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !mPressed) {
        event->ignore();
        return;
    }
    setPressed(false);
    if (isTapArea(event->position().toPoint()))
        emit tapped(); // last: whoever hears it may let the row go
}
