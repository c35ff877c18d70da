#pragma once

#include "BTMachineBaseViewController.h"

#include "QZ_RecycledRowList.h"

#include <QPointer>
#include <QScroller>
#include <QVariantList>

// A link-aware screen with one full-screen list fed by itemArray, one row per object, whose
// cells the subclasses make and fill, under an optional header that scrolls away with them. The
// rows are drawn by a few reused cells, so a long list costs no more than a screenful; a cell is
// filled again for each row it comes to show. Rows are tagged by place (100, 200, 300, then 400,
// the last 500). While the list is dragged, and until its glide ends, no net picture starts
// downloading.
class BTMachineBaseTableViewController : public BTMachineBaseViewController {
    Q_OBJECT
public:
    static constexpr int kTagOfLastRow = 500;
    static inline const char *const kTagProperty = "btTag";

    explicit BTMachineBaseTableViewController(QWidget *parent = nullptr);
    ~BTMachineBaseTableViewController() override;

    QZ_RecycledRowList *tableView() const { return mTableView; }
    QVariantList itemArray() const { return mItemArray; }
    // Replaces the rows' objects and reloads the list.
    void setItemArray(const QVariantList &items);
    // Shows the list's rows anew.
    virtual void reloadData();
    // The view at the head of the list, in a first row of its height: it is part of what scrolls,
    // so it goes up out of sight as the rows move up. The screen keeps it across reloads; none
    // takes the row away.
    void setTableHeaderView(QWidget *header);
    QWidget *tableHeaderView() const { return mTableHeaderView; }
    // The list's row that shows the object at this place of itemArray.
    int tableRowOf(int itemRow) const { return itemRow + headerRows(); }
    // An empty row of the height after the last one (0: none), where a footer shows.
    void setFooterRoom(int height);

    // The row's object; invalid for a row not below the array's count.
    QVariant objectAtIndexPath(int row) const;
    static int tagOf(const QWidget *cell);

protected:
    // Hooks for the subclasses. Rows are counted without the header's; a screen with rows of its
    // own (sections) says how many and of which kind (0 and up), makes a cell of a kind and fills
    // it for a row.
    virtual int numberOfRows() const { return int(mItemArray.size()); }
    virtual int kindOfRow(int row) const { Q_UNUSED(row) return 0; }
    virtual QWidget *tableViewCellOfKind(int kind);
    virtual void fillCell(QWidget *cell, int row) { updateTableViewCellAtIndexPath(cell, row); }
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The base's own kinds of row, below the subclasses'.
    enum { kHeaderKind = -1, kRoomKind = -2 };

    QZ_RecycledRowList::DataSource rowSource();
    void scrollerStateChanged(QScroller::State state);
    int headerRows() const { return mHeaderRow ? 1 : 0; }
    void takeBackTableHeader();

    QZ_RecycledRowList *mTableView = nullptr;
    QVariantList mItemArray;
    QPointer<QWidget> mTableHeaderView;
    // Row 0 holds the header (it stays the header's row should the view be deleted elsewhere).
    bool mHeaderRow = false;
    int mFooterRoom = 0;
    bool mSuspendedImages = false;
    bool mDragging = false;
    // A press on a row that no drag has taken over: its release selects the row.
    int mPressedRow = -1;
};
