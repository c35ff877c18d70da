/*
 * Turns mouse and wheel input on a scroll area into page-by-page movement. An event filter on the
 * viewport and on watched children feeds press, move and release, which share the press position
 * and offset, while wheel steps are summed separately. Both paths end in settleOn, which limits
 * the page, aligns the scroll bar and reports the result.
 */
#include "QZ_PageSwipe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

QZ_PageSwipe::QZ_PageSwipe(QScrollArea *strip) : QObject(strip), mStrip(strip)
{
    strip->viewport()->installEventFilter(this);
}

void QZ_PageSwipe::watch(QWidget *child)
{
    child->installEventFilter(this);
}

int QZ_PageSwipe::pageCount() const
{
    const int width = mStrip->viewport()->width();
    // Whole pages that fit the content: 960 wide in a 320 viewport gives 3. The minimum of 1 keeps
    // the range in settleOn valid.
    return width > 0 && mStrip->widget() ? qMax(1, mStrip->widget()->width() / width) : 1;
}

int QZ_PageSwipe::currentPage() const
{
    // Rounds to the nearest page: with width 320, offset 170 gives (170 + 160) / 320 = 1, and
    // offset 150 gives 0.
    const int width = mStrip->viewport()->width();
    return width > 0 ? (mStrip->horizontalScrollBar()->value() + width / 2) / width : 0;
}

bool QZ_PageSwipe::eventFilter(QObject *watched, QEvent *event)
{
    // Only input reaches the strip: other events also come while it is being destroyed.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // press() has to run before the watched test, so a press on a child is recorded too, yet
        // still reaches that child.
        return mouse->button() == Qt::LeftButton && press(mouse->globalPosition().toPoint()) && watched == mStrip->viewport();
    }
    case QEvent::MouseMove:
        return move(watched, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && release(watched);
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent *>(event)->angleDelta());
    default:
        return false;
    }
}

bool QZ_PageSwipe::press(QPoint global)
{
    mPressed = true;
    mDragging = false;
    mPressAt = global;
    mPressOffset = mStrip->horizontalScrollBar()->value();
    return true;
}

bool QZ_PageSwipe::move(QObject *watched, QPoint global)
{
    if (!mPressed)
        return false;
    const int dx = global.x() - mPressAt.x();
    if (!mDragging) {
        if (qAbs(dx) < QApplication::startDragDistance())
            return false;
        mDragging = true;
        // The picture under the finger is not pressed by a drag.
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            button->setDown(false);
        emit touched();
    }
    mStrip->horizontalScrollBar()->setValue(mPressOffset - dx);
    return true;
}

bool QZ_PageSwipe::release(QObject *watched)
{
    if (!mPressed)
        return false;
    mPressed = false;
    // Without a drag the release passes through, so a watched button still gets its click.
    if (!mDragging)
        return false;
    mDragging = false;
    if (auto *button = qobject_cast<QAbstractButton *>(watched))
        button->setDown(false);
    const int width = mStrip->viewport()->width();
    const int start = width > 0 ? mPressOffset / width : 0;
    const int moved = mStrip->horizontalScrollBar()->value() - mPressOffset;
    // With width 320, a drag from 320 to 410 still rounds to page 1, but 90 is at least 80, so it
    // goes on to page 2.
    int page = currentPage();
    if (page == start && qAbs(moved) >= width / 4)
        page += moved > 0 ? 1 : -1;
    settleOn(page);
    return true;
}

bool QZ_PageSwipe::wheel(QPoint angle)
{
    // A wheel that is mostly vertical belongs to whoever scrolls up and down.
    if (angle.x() == 0 || qAbs(angle.y()) > qAbs(angle.x()))
        return false;
    emit touched();
    mWheelSum += angle.x();
    if (qAbs(mWheelSum) < kWheelNotch)
        return true;
    // A negative sum goes forward. The sum restarts at 0, so one event of 300 still turns a single
    // page.
    const int step = mWheelSum < 0 ? 1 : -1;
    mWheelSum = 0;
    settleOn(currentPage() + step);
    return true;
}

void QZ_PageSwipe::settleOn(int page)
{
    const int bounded = qBound(0, page, pageCount() - 1);
    mStrip->horizontalScrollBar()->setValue(bounded * mStrip->viewport()->width());
    emit settled(bounded);
}
