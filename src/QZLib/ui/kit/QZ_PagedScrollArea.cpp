#include "QZ_PagedScrollArea.h"

#include "QZ_TouchScrolling.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTouchEvent>
#include <QWindow>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

QZ_PagedScrollArea::QZ_PagedScrollArea(QWidget *parent) : QScrollArea(parent), mStrip(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(mStrip);
    viewport()->installEventFilter(this);
    QZ_TouchScrolling::enable(this);
    connect(scroller(), &QScroller::stateChanged, this, &QZ_PagedScrollArea::scrollerStateChanged);
}

QScroller *QZ_PagedScrollArea::scroller() const
{
    return QScroller::scroller(viewport());
}

bool QZ_PagedScrollArea::isDragging() const
{
    const QScroller::State state = scroller()->state();
    return state == QScroller::Pressed || state == QScroller::Dragging;
}

bool QZ_PagedScrollArea::isSliding() const
{
    return mSlide || scroller()->state() == QScroller::Scrolling;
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
    qDeleteAll(std::exchange(mPages, {}));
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
    QList<qreal> snaps;
    for (int i = 0; i < mPages.size(); ++i) {
        mPages.at(i)->setGeometry(i * area.width(), 0, area.width(), area.height());
        snaps << i * area.width();
    }
    // The strip of a pager not shown yet hears of its size only when shown: the range is set now.
    horizontalScrollBar()->setRange(0, mStrip->width() - area.width());
    scroller()->setSnapPositionsX(snaps);
    mPage = std::clamp(mPage, 0, std::max(0, pageCount() - 1));
    scrollToPage(mPage);
}

void QZ_PagedScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutPages();
}

void QZ_PagedScrollArea::scrollToPage(int page, int slideMsecs)
{
    mPage = std::clamp(page, 0, std::max(0, pageCount() - 1));
    mTurning = false;
    stopSlide();
    {
        // A gesture under way ends here, where the strip stands.
        const QScopedValueRollback jumping(mJumping, true);
        scroller()->stop();
    }
    if (slideMsecs <= 0 || !isVisible()) {
        horizontalScrollBar()->setValue(offsetOf(mPage));
        return;
    }
    auto *slide = new QPropertyAnimation(horizontalScrollBar(), "value", this);
    slide->setDuration(slideMsecs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(offsetOf(mPage));
    mSlide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void QZ_PagedScrollArea::stopSlide()
{
    if (mSlide)
        mSlide->stop(); // deletes itself
}

void QZ_PagedScrollArea::turnTo(int page)
{
    mPage = std::clamp(page, 0, std::max(0, pageCount() - 1));
    mTurning = true;
    if (horizontalScrollBar()->value() == offsetOf(mPage) && scroller()->state() == QScroller::Inactive)
        announceIfSettled();
    else
        scroller()->scrollTo(QPointF(offsetOf(mPage), 0), kSettleMsecs);
}

void QZ_PagedScrollArea::scrollerStateChanged(QScroller::State state)
{
    if (mJumping)
        return;
    // The hand takes the strip where a turn in code has brought it so far.
    if (state == QScroller::Pressed)
        stopSlide();
    if (state == QScroller::Dragging) {
        mDragging = true;
        mDragFrom = mPage;
        emit touched();
        return;
    }
    if (mDragging) {
        // Let go: the page it was taken from, or the next one it was taken far enough towards,
        // whatever way the flick would have carried the strip on.
        mDragging = false;
        const qreal moved = mHandFrom - mHandAt;
        int page = mDragFrom;
        if (std::abs(moved) >= pageWidth() * kTurnShare)
            page += moved > 0 ? 1 : -1;
        turnTo(page);
        return;
    }
    if (state != QScroller::Inactive)
        return;
    // A press stopped the slide half way (a tap on a moving page): it goes on to its page.
    if (horizontalScrollBar()->value() != offsetOf(mPage)) {
        scroller()->scrollTo(QPointF(offsetOf(mPage), 0), kSettleMsecs);
        return;
    }
    announceIfSettled();
}

void QZ_PagedScrollArea::announceIfSettled()
{
    if (std::exchange(mTurning, false))
        emit pageSettled(mPage);
}

void QZ_PagedScrollArea::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    QWindow *shownIn = window()->windowHandle();
    if (shownIn == mWindow)
        return;
    if (mWindow)
        mWindow->removeEventFilter(this);
    mWindow = shownIn;
    if (mWindow)
        mWindow->installEventFilter(this);
}

bool QZ_PagedScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mWindow) {
        followHand(event);
        return false;
    }
    // Only input is read: other events also come while a page is being destroyed.
    if (event->type() == QEvent::Wheel)
        return wheel(static_cast<QWheelEvent *>(event)->angleDelta());
    return false;
}

void QZ_PagedScrollArea::followHand(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd: {
        auto *pointer = static_cast<QPointerEvent *>(event);
        if (pointer->pointCount() == 0)
            return;
        mHandAt = pointer->point(0).globalPosition().x();
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)
            mHandFrom = mHandAt;
        return;
    }
    default:
        return;
    }
}

void QZ_PagedScrollArea::keyPressEvent(QKeyEvent *event)
{
    const int turn = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (turn == 0 || pageCount() == 0) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    emit touched();
    turnTo(mPage + turn);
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
    turnTo(mPage + turn);
    return true;
}
