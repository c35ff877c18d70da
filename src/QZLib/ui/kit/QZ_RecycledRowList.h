#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <algorithm>
#include <functional>

// A one-column list whose rows are drawn by a few reused cells: only the rows in sight have a
// cell, and a cell scrolled out of sight is filled again for the row that comes in, so a list of
// hundreds of rows opens as fast as a short one. The owner says how many rows there are, how high
// each is and of which kind, makes a cell of a kind, and fills a cell for a row.
//
// Where a row's height costs a layout to know (a wrapped text), rowHeight may give an estimate and
// heightInSight the true height, asked only of rows as they come into sight; a row above the view
// that turns out taller or shorter moves the view with it, so what is in sight stays put.
// Changes of a few rows are told row by row: the cells of the other rows stay as they are, and rows
// inserted or removed above the view move it with them (a page of older rows read in as the top
// comes near), so what is in sight stays put.
class QZ_RecycledRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct DataSource {
        std::function<int()> rowCount;
        std::function<int(int row)> rowHeight;
        std::function<int(int row)> kindOf;
        std::function<QWidget *(int kind, QWidget *parent)> makeCell;
        std::function<void(QWidget *cell, int row)> fillCell;
        std::function<int(int row)> heightInSight = {}; // optional: rowHeight is then an estimate
    };

    explicit QZ_RecycledRowList(QWidget *parent = nullptr);

    // A new source makes cells of its own kinds: the cells of the one before are let go.
    void setDataSource(DataSource source);
    // Every row again from the data source.
    void reloadData();
    // Rows inserted before first (the rows from first on move down), removed from first on, or
    // changed in place (its cell, if in sight, is filled again).
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    void rowChanged(int row);
    // The cell showing the row, or nullptr when the row is out of sight.
    QWidget *cellForRow(int row) const { return mShown.value(row); }
    // The row a shown cell stands for; -1 for a cell not in use.
    int rowOfCell(const QWidget *cell) const;
    // The row at the height in the viewport, -1 below the last row.
    int rowAt(int viewportY) const;
    // Scrolls so that the row is in sight.
    void scrollToRow(int row);
    // Rows as of the last reload.
    int rowCount() const { return int(mHeights.size()); }
    // Where the row starts in the content, and the content's height.
    int rowTop(int row) const { return mOffsets.value(row); }
    int contentHeight() const { return mOffsets.isEmpty() ? 0 : mOffsets.last(); }
    // Cells made so far (shown or waiting for reuse).
    int cellCount() const { return mCellCount; }

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRangeToView();
    void layoutRows();
    // The rows in sight measured: returns whether a height changed.
    bool measureRowsInSight(int firstRow, int lastRow);
    void placeFrom(int first);
    // Moves the view by dy without a layout of its own, and tells a running scroll gesture.
    void shiftView(int dy);
    void recycle(int row);

    DataSource mSource;
    QList<int> mHeights;
    QList<bool> mMeasured; // by heightInSight, once
    QList<int> mOffsets; // the top of each row, and the total height last
    QHash<int, QWidget *> mShown;
    QHash<int, QList<QWidget *>> mSpare; // by kind
    int mCellCount = 0;
    bool mLayingOut = false;
};
