#include "BTLoadMoreFooterView.h"

#include "QZ_Localizable.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

namespace {
const char *const kRoomRow = "btLoadMoreRoomRow";
} // namespace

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

int BTLoadMoreFooterView::roomRowOf(const QTableWidget *table)
{
    bool set = false;
    const int row = table->property(kRoomRow).toInt(&set);
    return set && row == table->rowCount() - 1 && !table->cellWidget(row, 0) ? row : -1;
}

void BTLoadMoreFooterView::reserveRoomIn(QTableWidget *table)
{
    if (roomRowOf(table) >= 0)
        return;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, kLabelHeight);
    table->setProperty(kRoomRow, row);
    // The scroll range takes the room in now, not at the next turn of the event loop.
    table->doItemsLayout();
}

void BTLoadMoreFooterView::releaseRoomIn(QTableWidget *table)
{
    if (const int row = roomRowOf(table); row >= 0)
        table->removeRow(row);
    table->setProperty(kRoomRow, QVariant());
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
        // The rows above the footer's own room.
        const auto *table = qobject_cast<QTableWidget *>(list);
        const int room = table ? roomRowOf(table) : -1;
        const int rows = items->model() ? items->model()->rowCount() : 0;
        int height = 0;
        for (int row = 0; row < (room >= 0 ? room : rows); ++row)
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
