#include "QZ_PagedScrollArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {
// A drag of at least this share of a page turns to the next page in its direction.
constexpr double kTurnShare = 0.25;
} // namespace

QZ_PagedScrollArea::QZ_PagedScrollArea(QWidget *parent) : QScrollArea(parent), mStrip(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(mStrip);
    viewport()->installEventFilter(this);
}

void QZ_PagedScrollArea::addPage(QWidget *page)
{
    page->installEventFilter(this);
    // A page that scrolls itself would keep its sideways wheel turns from the pager otherwise.
    if (auto *scrolling = qobject_cast<QAbstractScrollArea *>(page))
        scrolling->viewport()->installEventFilter(this);
    page->setParent(mStrip);
    page->show();
    mPages << page;
    layoutPages();
}

void QZ_PagedScrollArea::clearPages()
{
    stopSettling();
    mPressed = mDragging = false;
    qDeleteAll(mPages);
    mPages.clear();
    mPage = 0;
    layoutPages();
}

int QZ_PagedScrollArea::pageWidth() const
{
    return viewport()->width();
}

void QZ_PagedScrollArea::layoutPages()
{
    const QSize area = viewport()->size();
    mStrip->resize(area.width() * std::max(1, pageCount()), area.height());
    for (int i = 0; i < mPages.size(); ++i)
        mPages.at(i)->setGeometry(i * area.width(), 0, area.width(), area.height());
    // The strip of a pager not shown yet hears of its size only when shown: the range is set now.
    horizontalScrollBar()->setRange(0, mStrip->width() - area.width());
    if (!mDragging && !mSettling)
        horizontalScrollBar()->setValue(mPage * area.width());
}

void QZ_PagedScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    stopSettling();
    layoutPages();
}

void QZ_PagedScrollArea::stopSettling()
{
    if (mSettling)
        mSettling->stop(); // deletes itself
}

void QZ_PagedScrollArea::scrollToPage(int page, int slideMsecs)
{
    mPage = std::clamp(page, 0, std::max(0, pageCount() - 1));
    stopSettling();
    const int offset = mPage * pageWidth();
    if (slideMsecs <= 0 || !isVisible()) {
        horizontalScrollBar()->setValue(offset);
        return;
    }
    auto *slide = new QPropertyAnimation(horizontalScrollBar(), "value", this);
    slide->setDuration(slideMsecs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(offset);
    mSettling = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void QZ_PagedScrollArea::settleOn(int page)
{
    scrollToPage(page, kSettleMsecs);
    emit pageSettled(mPage);
}

bool QZ_PagedScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // Only input is read: other events also come while a page is being destroyed.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A page that takes presses still gets this one: a tap opens it, a drag takes it back.
        return mouse->button() == Qt::LeftButton && press(mouse->globalPosition().toPoint()) && watched == viewport();
    }
    case QEvent::MouseMove:
        return move(watched, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        return mouse->button() == Qt::LeftButton && release(watched, mouse->globalPosition().toPoint());
    }
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent *>(event)->angleDelta());
    default:
        return false;
    }
}

bool QZ_PagedScrollArea::press(QPoint global)
{
    if (pageCount() == 0)
        return false;
    stopSettling();
    mPressed = true;
    mDragging = false;
    mPressAt = global;
    mPressOffset = horizontalScrollBar()->value();
    return true;
}

bool QZ_PagedScrollArea::move(QObject *watched, QPoint global)
{
    if (!mPressed)
        return false;
    const int dx = global.x() - mPressAt.x();
    if (!mDragging) {
        // A gesture that goes up or down first belongs to whoever scrolls that way.
        const int dy = global.y() - mPressAt.y();
        if (std::abs(dy) > std::abs(dx) && std::abs(dy) >= QApplication::startDragDistance())
            mPressed = false;
        if (std::abs(dx) < QApplication::startDragDistance() || !mPressed)
            return false;
        mDragging = true;
        // The picture under the finger is not pressed by a drag.
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            button->setDown(false);
        emit touched();
    }
    horizontalScrollBar()->setValue(mPressOffset - dx);
    return true;
}

bool QZ_PagedScrollArea::release(QObject *watched, QPoint global)
{
    if (!mPressed)
        return false;
    mPressed = false;
    // A tap that moved nothing is no gesture: the page stays and nothing is announced.
    if (!mDragging)
        return false;
    mDragging = false;
    if (auto *button = qobject_cast<QAbstractButton *>(watched))
        button->setDown(false);
    const int width = pageWidth();
    const int moved = global.x() - mPressAt.x();
    // Turned from the page the last gesture settled on, even while it was still sliding there.
    int page = mPage;
    if (width > 0 && std::abs(moved) >= width * kTurnShare)
        page += moved < 0 ? 1 : -1;
    settleOn(page);
    return true;
}

bool QZ_PagedScrollArea::wheel(QPoint angle)
{
    // A wheel that is mostly vertical belongs to whoever scrolls up and down.
    if (angle.x() == 0 || std::abs(angle.y()) > std::abs(angle.x()) || pageCount() == 0)
        return false;
    emit touched();
    // Notches add up (a fine wheel sends parts of one); a whole notch turns one page, rightwards
    // for a wheel turned away from the left.
    mWheelTurned += angle.x();
    if (std::abs(mWheelTurned) < kWheelNotch)
        return true;
    const int turn = mWheelTurned < 0 ? 1 : -1;
    mWheelTurned = 0;
    settleOn(mPage + turn);
    return true;
}
