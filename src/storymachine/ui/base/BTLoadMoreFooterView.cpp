/*
 * Turns pulls and wheel turns at a list's end into requests for more, and shows the matching text.
 * The event filter records how far the list is pulled past its end, followPull picks the text from
 * that, and the let-go or the wheel leads to askForMore. The Loading state then holds until
 * loadMoreScrollViewDataSourceDidFinishedLoading is called. The parent must be the list's
 * viewport, since the list is looked up as the parent's parent.
 */
#include "BTLoadMoreFooterView.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_RecycledRowList.h"

#include <QLabel>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QWheelEvent>

BTLoadMoreFooterView::BTLoadMoreFooterView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BTLoadMoreFooterView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    mStatusLabel = new QLabel(this);
    mStatusLabel->setAlignment(Qt::AlignCenter);
    mStatusLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kSecondaryText.name()));
    QFont font = mStatusLabel->font();
    font.setPixelSize(13);
    mStatusLabel->setFont(font);
    setState(State::Normal);
    // The list's view hears the pull past the end and the wheel.
    if (parent)
        parent->installEventFilter(this);
}

bool BTLoadMoreFooterView::eventFilter(QObject *watched, QEvent *event)
{
    // Only input is read: other events also come while the list is being destroyed.
    if (watched != parent())
        return false;
    if (event->type() == QEvent::Scroll) {
        mOvershoot = qRound(static_cast<QScrollEvent *>(event)->overshootDistance().y());
        followPull();
    } else if (event->type() == QEvent::Wheel) {
        // A wheel turned on at the list's end stands for a pull there.
        auto *list = qobject_cast<QAbstractScrollArea *>(parentWidget()->parentWidget());
        const QScrollBar *bar = list ? list->verticalScrollBar() : nullptr;
        // A list too short to scroll has value and maximum equal, so it counts as being at its
        // end. The isLoading check keeps further wheel notches from asking again.
        if (bar && bar->value() >= bar->maximum() && static_cast<QWheelEvent *>(event)->angleDelta().y() < 0
            && !(isLoading && isLoading()))
            askForMore();
    }
    // The events are only watched, so the list still scrolls.
    return false;
}

void BTLoadMoreFooterView::setState(State state)
{
    mState = state;
    switch (state) {
    case State::Normal:
        mStatusLabel->setText(QZ_Localizable::text("上拉加载更多"));
        break;
    case State::Pulling:
        mStatusLabel->setText(QZ_Localizable::text("松开即可加载更多"));
        break;
    case State::Loading:
        mStatusLabel->setText(QZ_Localizable::text("正在加载..."));
        break;
    }
}

void BTLoadMoreFooterView::placeBelowContent(QZ_RecycledRowList *list)
{
    // With a content height of 1000, the 50 of room included, and the list scrolled by 400, the
    // footer's top is at 550.
    const int top = list->contentHeight() - kLabelHeight - list->verticalScrollBar()->value();
    mStatusLabel->setGeometry(0, 0, list->viewport()->width(), kLabelHeight);
    setGeometry(0, top, list->viewport()->width(), list->viewport()->height());
}

void BTLoadMoreFooterView::loadMoreScrollViewDidScroll(QZ_RecycledRowList *list)
{
    placeBelowContent(list);
    followPull();
}

bool BTLoadMoreFooterView::heldPastEnd() const
{
    QWidget *view = parentWidget();
    // hasScroller comes first because QScroller::scroller() would create a scroller for a view
    // without one. The Dragging test leaves out a list that merely coasts past its end.
    return mOvershoot >= kPullDistance && view && QScroller::hasScroller(view)
           && QScroller::scroller(view)->state() == QScroller::Dragging;
}

void BTLoadMoreFooterView::followPull()
{
    if (mState == State::Loading || (isLoading && isLoading()))
        return;
    setState(heldPastEnd() ? State::Pulling : State::Normal);
}

void BTLoadMoreFooterView::loadMoreScrollViewDidEndDragging(QAbstractScrollArea *list)
{
    Q_UNUSED(list)
    // The let-go comes before the list settles back from past its end.
    if (mOvershoot >= kPullDistance && !(isLoading && isLoading()))
        askForMore();
    else
        followPull();
}

void BTLoadMoreFooterView::askForMore()
{
    // Set before the callback: should the load finish within it, the Normal state it sets would
    // otherwise be overwritten.
    setState(State::Loading);
    if (didTriggerLoadMore)
        didTriggerLoadMore();
}

void BTLoadMoreFooterView::loadMoreScrollViewDataSourceDidFinishedLoading(QZ_RecycledRowList *list)
{
    setState(State::Normal);
    placeBelowContent(list);
}
