#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_HomeSchoolEventGroups.h"

class QLabel;
class QScrollArea;
class QZ_NewHomeSchoolNotifyListPageTableViewCell;

// "提醒推送列表": the selected watch's reminders, one section per day under its "yyyy-MM-dd"
// header, newest first. Built once when the page loads; reminders that come while it is shown
// appear the next time it is opened.
class QZ_NewHomeSchoolNotifyListPageViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 25;

    explicit QZ_NewHomeSchoolNotifyListPageViewController(QWidget *parent = nullptr);

    const QList<QZ_HomeSchoolEventGroup> &formatArray() const { return mGroups; }
    QList<QLabel *> sectionHeaders() const { return mHeaders; }
    // The rows of one section, top to bottom.
    QList<QZ_NewHomeSchoolNotifyListPageTableViewCell *> rowsOfSection(int section) const { return mRows.value(section); }
    QScrollArea *mainTableView() const { return mTable; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initData();
    void buildTable();

    QList<QZ_HomeSchoolEventGroup> mGroups;
    QScrollArea *mTable = nullptr;
    QList<QLabel *> mHeaders;
    QList<QList<QZ_NewHomeSchoolNotifyListPageTableViewCell *>> mRows;
};
