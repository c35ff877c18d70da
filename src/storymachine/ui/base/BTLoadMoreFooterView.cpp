#include "BTLoadMoreFooterView.h"

#include "QZ_Localizable.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScrollBar>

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

int BTLoadMoreFooterView::contentHeight(QAbstractScrollArea *list)
{
    if (auto *items = qobject_cast<QAbstractItemView *>(list)) {
        int height = 0;
        for (int row = 0; items->model() && row < items->model()->rowCount(); ++row)
            height += items->visualRect(items->model()->index(row, 0)).height();
        return height;
    }
    return list->viewport()->height();
}

void BTLoadMoreFooterView::placeBelowContent(QAbstractScrollArea *list)
{
    const int top = contentHeight(list) - list->verticalScrollBar()->value();
    mStatusLabel->setGeometry(0, 0, list->viewport()->width(), kLabelHeight);
    setGeometry(0, top, list->viewport()->width(), list->viewport()->height());
}

void BTLoadMoreFooterView::loadMoreScrollViewDidScroll(QAbstractScrollArea *list)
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

void BTLoadMoreFooterView::loadMoreScrollViewDataSourceDidFinishedLoading(QAbstractScrollArea *list)
{
    setState(State::Normal);
    placeBelowContent(list);
}
