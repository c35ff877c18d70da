#pragma once

#include <QList>
#include <QPair>
#include <QScrollArea>
#include <QWidget>

// A plain scrolling list of rows of fixed heights, stacked from the top without separators: the
// habit screens' table. Rows take the list's width; setting new rows releases the old ones.
class QZ_RX27RowList : public QScrollArea {
    Q_OBJECT
public:
    explicit QZ_RX27RowList(QWidget *parent = nullptr);

    // Each row keeps the height it has.
    void setRows(const QList<QWidget *> &rows);
    // Inserts each row at its index in turn (an index counts the rows inserted before it), then
    // lays the list out once.
    void insertRows(const QList<QPair<int, QWidget *>> &insertions);
    const QList<QWidget *> &rows() const { return mRows; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRows();

    QWidget *mContent;
    QList<QWidget *> mRows;
};
