#include "QZ_RX27PullUpList.h"

#include "QZ_TouchScrolling.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

QZ_RX27PullUpList::QZ_RX27PullUpList(QWidget *parent) : QZ_RX27RowList(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It measures its own pull past the end.
    QZ_TouchScrolling::keepOwnDrag(this);
}

int QZ_RX27PullUpList::contentHeight() const
{
    return widget() ? widget()->height() : 0;
}

int QZ_RX27PullUpList::scrollTo(int offset)
{
    verticalScrollBar()->setValue(offset);
    return offset;
}

void QZ_RX27PullUpList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mDragging = true;
    mPressY = qRound(event->position().y());
    mDragStartOffset = verticalScrollBar()->value();
    mDragOffset = mDragStartOffset;
    event->accept();
}

void QZ_RX27PullUpList::mouseMoveEvent(QMouseEvent *event)
{
    if (!mDragging)
        return;
    mDragOffset = scrollTo(mDragStartOffset - (qRound(event->position().y()) - mPressY));
}

void QZ_RX27PullUpList::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mDragging || event->button() != Qt::LeftButton)
        return;
    mDragging = false;
    mDragOffset = scrollTo(mDragStartOffset - (qRound(event->position().y()) - mPressY));
    emit didEndDragging(mDragOffset);
}

void QZ_RX27PullUpList::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const int dy = event->pixelDelta().isNull() ? event->angleDelta().y() * kWheelNotchPoints / 120
                                                : event->pixelDelta().y();
    switch (event->phase()) {
    case Qt::ScrollBegin:
        mWheelGesture = true;
        mWheelOffset = scrollTo(verticalScrollBar()->value() - dy);
        break;
    case Qt::ScrollUpdate:
        if (!mWheelGesture) {
            mWheelGesture = true;
            mWheelOffset = verticalScrollBar()->value();
        }
        mWheelOffset = scrollTo(mWheelOffset - dy);
        break;
    case Qt::ScrollEnd:
        if (mWheelGesture) {
            mWheelGesture = false;
            emit didEndDragging(scrollTo(mWheelOffset - dy));
        }
        break;
    case Qt::ScrollMomentum:
        // The glide after the fingers left: it scrolls, it pulls nothing.
        scrollTo(verticalScrollBar()->value() - dy);
        break;
    case Qt::NoScrollPhase:
        if (dy != 0)
            emit didEndDragging(scrollTo(verticalScrollBar()->value() - dy));
        break;
    }
}
