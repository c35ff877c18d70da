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
class QZ_RecycledRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct DataSource {
        std::function<int()> rowCount;
        std::function<int(int row)> rowHeight;
        std::function<int(int row)> kindOf;
        std::function<QWidget *(int kind, QWidget *parent)> makeCell;
        std::function<void(QWidget *cell, int row)> fillCell;
    };

    explicit QZ_RecycledRowList(QWidget *parent = nullptr);

    void setDataSource(DataSource source) { mSource = std::move(source); }
    // Every row again from the data source.
    void reloadData();
    // The cell showing the row, or nullptr when the row is out of sight.
    QWidget *cellForRow(int row) const { return mShown.value(row); }
    // The row a shown cell stands for; -1 for a cell not in use.
    int rowOfCell(const QWidget *cell) const;
    // The row at the height in the viewport, -1 below the last row.
    int rowAt(int viewportY) const;
    // Scrolls so that the row is in sight.
    void scrollToRow(int row);
    // Rows as of the last reload.
    int rowCount() const { return std::max(0, int(mOffsets.size()) - 1); }
    // The rows' heights together, as of the last reload.
    int contentHeight() const { return mOffsets.isEmpty() ? 0 : mOffsets.last(); }
    // Cells made so far (shown or waiting for reuse).
    int cellCount() const { return mCellCount; }

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRangeToView();
    void layoutRows();
    void recycle(int row);

    DataSource mSource;
    QList<int> mOffsets; // the top of each row, and the total height last
    QHash<int, QWidget *> mShown;
    QHash<int, QList<QWidget *>> mSpare; // by kind
    int mCellCount = 0;
};
