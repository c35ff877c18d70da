#pragma once

#include "QZ_BaseViewController.h"

#include <QPointer>
#include <QVariantList>

class QScrollArea;
class QZ_MineFunctionCell;

// The Mine tab's root: the account's functions in sections, which depend on the login state, the
// login type and the edition. Rebuilt each time the tab appears and when the guardian logs out.
// mTableData holds the sections, each a list of row records {"title", "image", "id"}.
class QZ_MineViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    enum RowId {
        PersonalInfo = 0,
        ChangePassword = 1,
        CleanCache = 3,
        MyMessages = 4,
        SelectMap = 5,
        Notice = 6,
        About = 7,
        CustomerService = 8,
        Logout = 9,
    };
    static constexpr int kCleanCacheAlertTag = 100;
    static constexpr int kRowHeight = 50;
    static constexpr int kPersonalInfoRowHeight = 100;

    explicit QZ_MineViewController(QWidget *parent = nullptr);

    void modifyViewDisplay();
    void exitBtnAction();
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

    QVariantList mTableData() const { return mTableData_; }
    int numberOfSectionsInTableView() const { return int(mTableData_.size()); }
    int tableViewNumberOfRowsInSection(int section) const;
    int heightForRowAtIndexPath(int section, int row) const;
    int heightForHeaderInSection(int section) const;
    int heightForFooterInSection(int section) const;
    void didSelectRowAtIndexPath(int section, int row);
    // The row as drawn; nullptr outside the list.
    QZ_MineFunctionCell *cellForRowAtIndexPath(int section, int row) const;
    QScrollArea *mTableview() const { return mTableview_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QVariantList sectionsFor(bool logged, int loginType);
    void reloadData();
    QZ_MineFunctionCell *makeCell(const QVariantMap &row, int height);
    void askToCleanCache();

    QScrollArea *mTableview_ = nullptr;
    QVariantList mTableData_;
    QList<QList<QPointer<QZ_MineFunctionCell>>> mCells;
};
