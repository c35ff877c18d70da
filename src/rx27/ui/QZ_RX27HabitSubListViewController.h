#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27HabitOps.h"

#include <QList>
#include <QVariantMap>

class QZ_HttpJob;
class QZ_RecycledRowList;

// The habits of one category, numbered from 1. A tapped habit is sent to the device. The
// device's administrator edits a category of type above 0: an add row at the end opens the add
// screen, and each habit has a delete button (asked first). While a delete is in flight nothing
// else is sent, so its answer always comes back and the row goes with the habit.
class QZ_RX27HabitSubListViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kAddRowHeight = 60;
    enum RowKind { kHabitKind, kAddKind };

    explicit QZ_RX27HabitSubListViewController(QWidget *parent = nullptr);

    // The category; its habits are sent to the device of the device record.
    void setMHabitSubDic(const QZ_RX27HabitCategory &category) { mHabitSubDic_ = category; }
    void setMDeviceInfo(const QVariantMap &device) { mDeviceInfo_ = device; }
    // Appends a habit added on the add screen and shows it as the last row.
    void addNewCustomHabit(const QZ_RX27Habit &habit);

    const QList<QZ_RX27Habit> &mHabitsListArr() const { return mHabitsListArr_; }
    bool mIsAdmin() const { return mIsAdmin_; }
    int mDeleteIndex() const { return mDeleteIndex_; }
    bool isEditable() const;
    QZ_RecycledRowList *mHabitsTableview() const { return mHabitsTableview_; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initTableView();
    bool isAddRow(int row) const;
    bool isDeleteInFlight() const;
    void habitTapped(int row);
    void deleteAction(int row);
    void addAction();
    void httpCallPushOneHabits(int row);
    void pushOneHabitsRequestFinished(QZ_HttpJob *job);
    void httpCallDeleteOneHabit(int row);
    void deleteOneHabitsRequestFinished(QZ_HttpJob *job);

    QZ_RX27HabitCategory mHabitSubDic_;
    QVariantMap mDeviceInfo_;
    QList<QZ_RX27Habit> mHabitsListArr_;
    bool mIsAdmin_ = false;
    int mDeleteIndex_ = -1;
    QZ_RecycledRowList *mHabitsTableview_ = nullptr;
};
