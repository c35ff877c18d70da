#pragma once

#include "BTMachineBaseViewController.h"

#include <QPointer>
#include <QScroller>
#include <QVariantList>

class QTableWidget;

// A link-aware screen with one full-screen list fed by itemArray, one row per object, whose
// cells the subclasses make and fill, under an optional header that scrolls away with them. Rows
// are tagged by place (100, 200, 300, then 400, the last 500). While the list is dragged, and
// until its glide ends, no net picture starts downloading.
class BTMachineBaseTableViewController : public BTMachineBaseViewController {
    Q_OBJECT
public:
    static constexpr int kTagOfLastRow = 500;
    static inline const char *const kTagProperty = "btTag";

    explicit BTMachineBaseTableViewController(QWidget *parent = nullptr);
    ~BTMachineBaseTableViewController() override;

    QTableWidget *tableView() const { return mTableView; }
    QVariantList itemArray() const { return mItemArray; }
    // Replaces the rows' objects and reloads the list.
    void setItemArray(const QVariantList &items);
    // Makes the list's rows anew; a screen with rows of its own (sections) makes them itself.
    virtual void reloadData();
    // The view at the head of the list, in a first row of its height: it is part of what scrolls,
    // so it goes up out of sight as the rows move up. The screen keeps it across reloads; none
    // takes the row away.
    void setTableHeaderView(QWidget *header);
    QWidget *tableHeaderView() const { return mTableHeaderView; }
    // The list's row that shows the object at this place of itemArray.
    int tableRowOf(int itemRow) const { return itemRow + headerRows(); }

    // The row's object; invalid for a row not below the array's count.
    QVariant objectAtIndexPath(int row) const;
    static int tagOf(const QWidget *cell);

protected:
    // Hooks for the subclasses.
    virtual QWidget *tableViewCellForRowAtIndexPath(int row, const QString &cellIdentifier);
    virtual void updateTableViewCellWithObject(QWidget *cell, const QVariant &object) { Q_UNUSED(cell) Q_UNUSED(object) }
    virtual void didSelectedAtObject(const QVariant &object) { Q_UNUSED(object) }
    virtual int heightForRowAtIndexPath(int row) const { Q_UNUSED(row) return 0; }
    virtual void scrollViewDidScroll() {}
    // The finger left the list; it glides on when willDecelerate.
    virtual void scrollViewDidEndDragging(bool willDecelerate) { Q_UNUSED(willDecelerate) }
    // A row of the list was tapped: its object's hook, then the selection goes.
    virtual void rowSelected(int row);

    void updateTableViewCellAtIndexPath(QWidget *cell, int row);
    void viewDidLoad() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollerStateChanged(QScroller::State state);
    int headerRows() const { return mHeaderRow ? 1 : 0; }
    void takeBackTableHeader();
    void placeTableHeader();

    QTableWidget *mTableView = nullptr;
    QVariantList mItemArray;
    QPointer<QWidget> mTableHeaderView;
    // Row 0 holds the header (it stays the header's row should the view be deleted elsewhere).
    bool mHeaderRow = false;
    bool mSuspendedImages = false;
    bool mDragging = false;
};
