/*
 * Stacks widgets of fixed height in a scroll area and works out their positions by hand instead of
 * using a Qt layout. Replacing rows, inserting rows and resizing all end in layoutRows, so the
 * geometry depends only on mRows, the height of each row and the viewport's width.
 */
#include "QZ_RX27RowList.h"

#include <QScrollBar>

QZ_RX27RowList::QZ_RX27RowList(QWidget *parent) : QScrollArea(parent), mContent(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    mContent->setObjectName(QStringLiteral("rowListContent"));
    setWidget(mContent);
    viewport()->setAutoFillBackground(false);
    mContent->setAutoFillBackground(false);
}

void QZ_RX27RowList::setRows(const QList<QWidget *> &rows)
{
    // A row may be replaced from within its own tap.
    for (QWidget *old : std::as_const(mRows)) {
        old->hide();
        old->deleteLater();
    }
    mRows = rows;
    for (QWidget *row : mRows) {
        row->setParent(mContent);
        row->show();
    }
    layoutRows();
}

void QZ_RX27RowList::insertRows(const QList<QPair<int, QWidget *>> &insertions)
{
    // Each index is clamped to the list as grown so far: with two rows, indexes 1 and 9 land at 1
    // and 3.
    for (const auto &[index, row] : insertions) {
        mRows.insert(qBound(0, index, int(mRows.size())), row);
        row->setParent(mContent);
        row->show();
    }
    layoutRows();
}

void QZ_RX27RowList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutRows();
}

void QZ_RX27RowList::layoutRows()
{
    const int width = viewport()->width();
    int y = 0;
    for (QWidget *row : std::as_const(mRows)) {
        row->setGeometry(0, y, width, row->height());
        y += row->height();
    }
    mContent->resize(width, y);
}
