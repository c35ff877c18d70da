#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"
#include "QZ_NewHomeSchoolHomeAddressListPageTableViewCell.h"

#include <QVariantMap>

class QLabel;
class QPushButton;
class QScrollArea;
struct QZ_HomeSchoolAnswer;

// "家的地址": the selected watch's homes, newest first when every one carries its
// "lastUpdateTime". A row opens the home place page; "增加" adds a home (up to 10); "删除" slides
// the rows' delete strips in and out. A home is deleted through the manager after "确认删除吗?";
// the last one never is. In delete mode a tap on a row only ends delete mode.
class QZ_NewHomeSchoolHomeAddressListPageViewController : public QZ_BaseViewController,
                                                          public HomeAddressListPageCellDelegate {
    Q_OBJECT
    Q_INTERFACES(HomeAddressListPageCellDelegate)
public:
    static constexpr int kMaxHomes = 10;
    static constexpr int kControlHeight = 64;

    explicit QZ_NewHomeSchoolHomeAddressListPageViewController(QWidget *parent = nullptr);

    const QList<QVariantMap> &homeAddressListArray() const { return mHomes; }
    bool deleteState() const { return mDeleteState; }
    QList<QZ_NewHomeSchoolHomeAddressListPageTableViewCell *> rows() const { return mRows; }
    QScrollArea *mainTableView() const { return mTable; }
    QPushButton *addButton() const { return mAddButton; }
    QPushButton *deleteButton() const { return mDeleteButton; }
    bool isBusy() const { return mNetHud.isShown(); }

    // The list's order: by "lastUpdateTime", newest first, only when every home has one.
    static QList<QVariantMap> sortedHomes(const QList<QVariantMap> &homes);

    void homeAddressListPageCellDeleteButtonAction(int row) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView();
    void layoutPage();
    void refresh(bool animated = false);
    void rowTapped(int row);
    void addButtonAction();
    void deleteButtonAction();
    void deleteConfirmed(const QVariantMap &home);
    void homeSchoolResponse(const QZ_HomeSchoolAnswer &answer);

    QList<QVariantMap> mHomes;
    bool mDeleteState = false;
    int mDeleteIndex = -1;
    QZ_NetHud mNetHud;
    QScrollArea *mTable = nullptr;
    QList<QZ_NewHomeSchoolHomeAddressListPageTableViewCell *> mRows;
    QWidget *mControl = nullptr;
    QLabel *mBottomLine = nullptr;
    QPushButton *mAddButton = nullptr;
    QPushButton *mDeleteButton = nullptr;
};
