#include "BTLoadMoreFooterView.h"

#include "QZ_Localizable.h"
#include "QZ_RecycledRowList.h"

#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

BTLoadMoreFooterView::BTLoadMoreFooterView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BTLoadMoreFooterView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    mStatusLabel = new QLabel(this);
    mStatusLabel->setAlignment(Qt::AlignCenter);
    mStatusLabel->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102); background: transparent;"));
    QFont font = mStatusLabel->font();
    font.setPixelSize(13);
    mStatusLabel->setFont(font);
    setState(State::Normal);
    // A wheel turned on at the list's end asks for more, as a let-go there does.
    if (parent)
        parent->installEventFilter(this);
}

bool BTLoadMoreFooterView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched == parent()) {
        auto *list = qobject_cast<QAbstractScrollArea *>(parentWidget()->parentWidget());
        const QScrollBar *bar = list ? list->verticalScrollBar() : nullptr;
        if (bar && bar->value() >= bar->maximum() && static_cast<QWheelEvent *>(event)->angleDelta().y() < 0)
            loadMoreScrollViewDidEndDragging(list);
    }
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
    const int top = list->contentHeight() - kLabelHeight - list->verticalScrollBar()->value();
    mStatusLabel->setGeometry(0, 0, list->viewport()->width(), kLabelHeight);
    setGeometry(0, top, list->viewport()->width(), list->viewport()->height());
}

void BTLoadMoreFooterView::loadMoreScrollViewDidScroll(QZ_RecycledRowList *list)
{
    placeBelowContent(list);
    if (mState == State::Loading || (isLoading && isLoading()))
        return;
    // At the list's end a let-go asks for more.
    const QScrollBar *bar = list->verticalScrollBar();
    setState(bar->value() >= bar->maximum() ? State::Pulling : State::Normal);
}

void BTLoadMoreFooterView::loadMoreScrollViewDidEndDragging(QAbstractScrollArea *list)
{
    const bool loading = isLoading && isLoading();
    const QScrollBar *bar = list->verticalScrollBar();
    if (loading || bar->value() < bar->maximum())
        return;
    setState(State::Loading);
    if (didTriggerLoadMore)
        didTriggerLoadMore();
}

void BTLoadMoreFooterView::loadMoreScrollViewDataSourceDidFinishedLoading(QZ_RecycledRowList *list)
{
    setState(State::Normal);
    placeBelowContent(list);
}
