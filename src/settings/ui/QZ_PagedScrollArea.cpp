#include "QZ_PagedScrollArea.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// A drag longer than this share of a page turns to the next page in its direction.
constexpr qreal kTurnShare = 0.2;
} // namespace

QZ_PagedScrollArea::QZ_PagedScrollArea(QWidget *parent) : QScrollArea(parent), mStrip(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(mStrip);
}

void QZ_PagedScrollArea::addPage(QWidget *page)
{
    // A page that scrolls itself keeps its sideways wheel turns from the pager otherwise.
    if (auto *scrolling = qobject_cast<QAbstractScrollArea *>(page))
        scrolling->viewport()->installEventFilter(this);
    page->setParent(mStrip);
    mPages << page;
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

void QZ_PagedScrollArea::scrollToPage(int page, bool animated)
{
    mPage = std::clamp(page, 0, std::max(0, pageCount() - 1));
    stopSettling();
    const int offset = mPage * pageWidth();
    if (!animated || !isVisible()) {
        horizontalScrollBar()->setValue(offset);
        return;
    }
    auto *slide = new QPropertyAnimation(horizontalScrollBar(), "value", this);
    slide->setDuration(kSettleMsecs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(offset);
    mSettling = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void QZ_PagedScrollArea::settleOn(int page)
{
    scrollToPage(page, true);
    emit pageSettled(mPage);
}

bool QZ_PagedScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (std::abs(wheel->angleDelta().x()) > std::abs(wheel->angleDelta().y())) {
            wheelEvent(wheel);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void QZ_PagedScrollArea::wheelEvent(QWheelEvent *event)
{
    const int sideways = event->angleDelta().x();
    if (sideways == 0 || pageCount() == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // Notches add up (a fine wheel sends parts of one); a whole notch turns one page, rightwards
    // for a wheel turned away from the left.
    mWheelTurned += sideways;
    if (std::abs(mWheelTurned) < kWheelNotch)
        return;
    const int turn = mWheelTurned < 0 ? 1 : -1;
    mWheelTurned = 0;
    settleOn(mPage + turn);
}

void QZ_PagedScrollArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || pageCount() == 0) {
        event->ignore();
        return;
    }
    stopSettling();
    mDragging = true;
    mDragStartX = event->globalPosition().x();
    mDragStartOffset = horizontalScrollBar()->value();
    event->accept();
}

void QZ_PagedScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!mDragging) {
        event->ignore();
        return;
    }
    horizontalScrollBar()->setValue(mDragStartOffset - int(std::lround(event->globalPosition().x() - mDragStartX)));
    event->accept();
}

void QZ_PagedScrollArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mDragging || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mDragging = false;
    event->accept();
    const int width = pageWidth();
    if (width <= 0)
        return;
    const qreal moved = event->globalPosition().x() - mDragStartX;
    // Turned from the page the last gesture settled on, even while it was still sliding there.
    int page = mPage;
    if (std::abs(moved) > width * kTurnShare)
        page = moved < 0 ? mPage + 1 : mPage - 1;
    // A tap that moved nothing is no gesture: the page stays and nothing is announced.
    if (moved == 0)
        return;
    settleOn(page);
}
