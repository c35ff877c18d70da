#include "QZ_RecycledRowList.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>

QZ_RecycledRowList::QZ_RecycledRowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void QZ_RecycledRowList::reloadData()
{
    for (const int row : mShown.keys())
        recycle(row);
    const int count = mSource.rowCount ? mSource.rowCount() : 0;
    mHeights.resize(count);
    for (int row = 0; row < count; ++row)
        mHeights[row] = mSource.rowHeight(row);
    mMeasured = QList<bool>(count, false); // fill() to a larger size asserts in Qt 6.4 after an insert
    placeFrom(0);
    fitRangeToView();
    layoutRows();
}

void QZ_RecycledRowList::rowsInserted(int first, int count)
{
    first = std::clamp(first, 0, rowCount());
    if (count <= 0)
        return;
    // The cells of the rows below keep their cells under their new numbers.
    QHash<int, QWidget *> shown;
    for (auto it = mShown.cbegin(); it != mShown.cend(); ++it)
        shown.insert(it.key() >= first ? it.key() + count : it.key(), it.value());
    mShown = shown;
    // Rows coming in above the view push it down with the rows in sight, which stay in sight.
    const bool aboveView = first < int(mOffsets.size()) - 1 && mOffsets.at(first) <= verticalScrollBar()->value();
    mHeights.insert(first, count, 0);
    mMeasured.insert(first, count, false);
    int added = 0;
    for (int row = first; row < first + count; ++row) {
        mHeights[row] = mSource.rowHeight(row);
        added += mHeights.at(row);
    }
    placeFrom(first);
    {
        const QScopedValueRollback placedBelow(mLayingOut, true); // placed once, below, where the view ends up
        fitRangeToView();
        if (aboveView)
            shiftView(added);
    }
    layoutRows();
}

void QZ_RecycledRowList::rowsRemoved(int first, int count)
{
    count = std::min(count, rowCount() - first);
    if (first < 0 || count <= 0)
        return;
    for (int row = first; row < first + count; ++row)
        recycle(row);
    QHash<int, QWidget *> shown;
    for (auto it = mShown.cbegin(); it != mShown.cend(); ++it)
        shown.insert(it.key() >= first + count ? it.key() - count : it.key(), it.value());
    mShown = shown;
    // The part of the rows gone that was above the view takes the view up with it.
    const int top = verticalScrollBar()->value();
    const int goneAbove = std::clamp(top, mOffsets.at(first), mOffsets.at(first + count)) - mOffsets.at(first);
    mHeights.remove(first, count);
    mMeasured.remove(first, count);
    placeFrom(first);
    {
        const QScopedValueRollback placedBelow(mLayingOut, true); // placed once, below, where the view ends up
        shiftView(-goneAbove);
        fitRangeToView();
    }
    layoutRows();
}

void QZ_RecycledRowList::rowChanged(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // A row of another kind now gets a cell of that kind.
    bool recycled = false;
    if (QWidget *cell = mShown.value(row); cell && cell->property("qz_rowKind").toInt() != mSource.kindOf(row)) {
        recycle(row);
        recycled = true;
    }
    mMeasured[row] = mSource.heightInSight && mShown.contains(row);
    const int height = mMeasured.at(row) ? mSource.heightInSight(row) : mSource.rowHeight(row);
    if (QWidget *cell = mShown.value(row)) {
        cell->resize(viewport()->width(), height);
        mSource.fillCell(cell, row);
    }
    if (height == mHeights.at(row) && !recycled)
        return;
    mHeights[row] = height;
    placeFrom(row);
    fitRangeToView();
    layoutRows();
}

void QZ_RecycledRowList::placeFrom(int first)
{
    const int count = rowCount();
    mOffsets.resize(count + 1);
    int y = first > 0 ? mOffsets.at(first - 1) + mHeights.at(first - 1) : 0;
    for (int row = first; row < count; ++row) {
        mOffsets[row] = y;
        y += mHeights.at(row);
    }
    mOffsets[count] = y;
}

void QZ_RecycledRowList::fitRangeToView()
{
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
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
    return int(std::upper_bound(mOffsets.cbegin(), mOffsets.cend(), y) - mOffsets.cbegin()) - 1;
}

void QZ_RecycledRowList::scrollToRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    QScrollBar *bar = verticalScrollBar();
    // Rows measured as they come into sight may move the row again: until it holds still in sight.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (mOffsets.at(row) < bar->value())
            bar->setValue(mOffsets.at(row));
        else if (mOffsets.at(row + 1) > bar->value() + viewport()->height())
            bar->setValue(mOffsets.at(row + 1) - viewport()->height());
        layoutRows();
        if (mOffsets.at(row) >= bar->value() && mOffsets.at(row + 1) <= bar->value() + viewport()->height())
            return;
    }
}

void QZ_RecycledRowList::scrollContentsBy(int, int)
{
    layoutRows();
}

void QZ_RecycledRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (mOffsets.isEmpty()) {
        reloadData();
        return;
    }
    // Rows keep their heights whatever the width: the cells in sight stay (one may be under a
    // finger), only the range and the rows coming into sight change.
    fitRangeToView();
    layoutRows();
}

void QZ_RecycledRowList::setDataSource(DataSource source)
{
    mSource = std::move(source);
    QList<QWidget *> cells = mShown.values();
    for (const QList<QWidget *> &spare : std::as_const(mSpare))
        cells += spare;
    mShown.clear();
    mSpare.clear();
    mCellCount = 0;
    for (QWidget *cell : std::as_const(cells)) {
        cell->hide();
        cell->deleteLater();
    }
}

void QZ_RecycledRowList::recycle(int row)
{
    QWidget *cell = mShown.take(row);
    if (!cell)
        return;
    cell->hide();
    mSpare[cell->property("qz_rowKind").toInt()] << cell;
}

bool QZ_RecycledRowList::measureRowsInSight(int firstRow, int lastRow)
{
    QScrollBar *bar = verticalScrollBar();
    const int top = bar->value();
    const bool atEnd = top >= bar->maximum();
    int firstChanged = -1;
    int aboveTop = 0; // how much the rows beginning above the view grew
    for (int row = firstRow; row < lastRow; ++row) {
        if (mMeasured.at(row))
            continue;
        mMeasured[row] = true;
        const int height = mSource.heightInSight(row);
        if (height == mHeights.at(row))
            continue;
        if (mOffsets.at(row) < top)
            aboveTop += height - mHeights.at(row);
        mHeights[row] = height;
        if (firstChanged < 0)
            firstChanged = row;
    }
    if (firstChanged < 0)
        return false;
    placeFrom(firstChanged);
    fitRangeToView();
    // The end in sight stays in sight; elsewhere the rows in sight stay where they were.
    if (atEnd)
        shiftView(bar->maximum() - bar->value());
    else
        shiftView(aboveTop);
    return true;
}

void QZ_RecycledRowList::shiftView(int dy)
{
    if (dy == 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + dy);
    // A finger dragging the list goes on from where the rows are now.
    if (QScroller::hasScroller(viewport()) && QScroller::scroller(viewport())->state() != QScroller::Inactive)
        QScroller::scroller(viewport())->resendPrepareEvent();
}

void QZ_RecycledRowList::layoutRows()
{
    if (mLayingOut)
        return; // the view moved while rows were measured: the layout under way places them
    const QScopedValueRollback layingOut(mLayingOut, true);
    const int rows = rowCount();
    int firstRow = 0;
    int lastRow = 0;
    int top = 0;
    for (bool measured = true; measured;) {
        top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        // The first row reaching into sight, then every row until the bottom.
        const auto first = std::upper_bound(mOffsets.cbegin(), mOffsets.cend(), top);
        firstRow = std::clamp(int(first - mOffsets.cbegin()) - 1, 0, rows);
        lastRow = firstRow;
        while (lastRow < rows && mOffsets.at(lastRow) < bottom)
            ++lastRow;
        measured = mSource.heightInSight && measureRowsInSight(firstRow, lastRow);
    }
    for (const int row : mShown.keys())
        if (row < firstRow || row >= lastRow)
            recycle(row);
    const int width = viewport()->width();
    for (int row = firstRow; row < lastRow; ++row) {
        const QRect place(0, mOffsets.at(row) - top, width, mHeights.at(row));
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
            mShown.insert(row, cell);
            // Filled at its size: a cell laid out by its filling is not laid out again.
            cell->setGeometry(place);
            mSource.fillCell(cell, row);
        } else if (cell->geometry() != place) {
            cell->setGeometry(place);
        }
        cell->show();
    }
}
