/*
 * Keeps a table of row tops and gives cells to the rows that cross the viewport. A reload rebuilds
 * the table from the data source; scrolling and resizing then go through layoutRows, which returns
 * cells that left the view to a spare list for their kind before it takes or makes cells for the
 * rows coming in. Heights are read at reload alone, so changed data needs another reloadData.
 */
#include "QZ_RecycledRowList.h"

#include <QScrollBar>

#include <algorithm>

QZ_RecycledRowList::QZ_RecycledRowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void QZ_RecycledRowList::reloadData()
{
    // keys() returns a copy, so recycle can remove entries from mShown during the loop.
    for (const int row : mShown.keys())
        recycle(row);
    const int count = mSource.rowCount ? mSource.rowCount() : 0;
    // One entry more than there are rows: heights 40, 60 and 40 give 0, 40, 100, 140, so a row's
    // height is the difference to the next entry.
    mOffsets.resize(count + 1);
    int y = 0;
    for (int row = 0; row < count; ++row) {
        mOffsets[row] = y;
        y += mSource.rowHeight(row);
    }
    mOffsets[count] = y;
    fitRangeToView();
    layoutRows();
}

void QZ_RecycledRowList::fitRangeToView()
{
    const int contentHeight = mOffsets.isEmpty() ? 0 : mOffsets.last();
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content of 140 in a view of 100 gives the range 0 to 40. Shrinking the range can move the
    // value, which lays the rows out through scrollContentsBy; callers still call layoutRows for
    // when it does not move.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
}

int QZ_RecycledRowList::rowOfCell(const QWidget *cell) const
{
    for (auto it = mShown.cbegin(); it != mShown.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return -1;
}

int QZ_RecycledRowList::rowAt(int viewportY) const
{
    const int y = viewportY + verticalScrollBar()->value();
    if (y < 0 || y >= contentHeight())
        return -1;
    // The last offset not greater than y belongs to the row. With offsets 0, 40, 100, 140, y = 40
    // finds 100 at index 2 and gives row 1.
    return int(std::upper_bound(mOffsets.cbegin(), mOffsets.cend(), y) - mOffsets.cbegin()) - 1;
}

// Moves as little as needed: a row above the view goes to its top, one below to its bottom. A row
// outside the last reload is ignored.
void QZ_RecycledRowList::scrollToRow(int row)
{
    if (row < 0 || row + 1 >= mOffsets.size())
        return;
    QScrollBar *bar = verticalScrollBar();
    if (mOffsets.at(row) < bar->value())
        bar->setValue(mOffsets.at(row));
    else if (mOffsets.at(row + 1) > bar->value() + viewport()->height())
        bar->setValue(mOffsets.at(row + 1) - viewport()->height());
    layoutRows();
}

void QZ_RecycledRowList::scrollContentsBy(int, int)
{
    layoutRows();
}

void QZ_RecycledRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A reload leaves at least one offset even for no rows, so an empty table means that none has
    // happened yet.
    if (mOffsets.isEmpty()) {
        reloadData();
        return;
    }
    // Rows keep their heights whatever the width: the cells in sight stay (one may be under a
    // finger), only the range and the rows coming into sight change.
    fitRangeToView();
    layoutRows();
}

void QZ_RecycledRowList::recycle(int row)
{
    QWidget *cell = mShown.take(row);
    if (!cell)
        return;
    cell->hide();
    mSpare[cell->property("qz_rowKind").toInt()] << cell;
}

void QZ_RecycledRowList::layoutRows()
{
    const int rows = int(mOffsets.size()) - 1;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // The first row reaching into sight, then every row until the bottom.
    const auto first = std::upper_bound(mOffsets.cbegin(), mOffsets.cend(), top);
    // With offsets 0, 40, 100, 140, a top of 50 and a bottom of 150, firstRow is 1 and lastRow,
    // which is exclusive, is 3.
    const int firstRow = std::max(0, int(first - mOffsets.cbegin()) - 1);
    int lastRow = firstRow;
    while (lastRow < rows && mOffsets.at(lastRow) < bottom)
        ++lastRow;
    for (const int row : mShown.keys())
        if (row < firstRow || row >= lastRow)
            recycle(row);
    const int width = viewport()->width();
    for (int row = firstRow; row < lastRow; ++row) {
        QWidget *cell = mShown.value(row);
        if (!cell) {
            const int kind = mSource.kindOf(row);
            QList<QWidget *> &spare = mSpare[kind];
            if (!spare.isEmpty()) {
                cell = spare.takeLast();
            } else {
                cell = mSource.makeCell(kind, viewport());
                cell->setProperty("qz_rowKind", kind);
                ++mCellCount;
            }
            // Entered before it is filled, so rowOfCell already knows the cell inside fillCell. A
            // cell that stays in sight is moved but not filled again.
            mShown.insert(row, cell);
            mSource.fillCell(cell, row);
        }
        cell->setGeometry(0, mOffsets.at(row) - top, width, mOffsets.at(row + 1) - mOffsets.at(row));
        cell->show();
    }
}
