#pragma once

#include "QZ_SettingEditorScreen.h"
#include "QZ_SilentPeriodList.h"

#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QZ_SilentSperiodTableViewCell;

// Size: one screen because the list, the delete mode, the time pickers and the two command forms all edit the
// one list of up to four periods, sent whole.
// The silent periods (class time) of the selected watch: up to four spans in which the watch is
// silenced, in the daily form (Q/S_MUTE_RANGE) or the weekly form with weekdays
// (Q/S_FORBID_RANGE), as its model speaks. The list shows what the cache holds, is asked anew on
// every appearance, is edited on the phone and sent whole by "保存".
class QZ_SetSilentTimeViewController : public QZ_SettingEditorScreen {
    Q_OBJECT
public:
    static constexpr int kDailyRowHeight = 50;
    static constexpr int kWeeklyRowHeight = 80;
    static constexpr qint64 kBackDelayMsecs = 300;

    explicit QZ_SetSilentTimeViewController(QWidget *parent = nullptr);

    bool isWeekly() const { return mTableCellHeight > kDailyRowHeight; }
    const QZ_SilentPeriodList &mSilentArr() const { return mSilentArr_; }
    QZ_SilentSperiodTableViewCell *cellForRow(int row) const { return mCells.value(row); }
    QPushButton *mAddBtn() const { return mAddBtn_; }
    QLabel *tipLabel() const { return mTipLabel; }
    bool isDeleteMode() const { return mDeleteRow >= 0; }

    void addPeriodAction();
    void setNewPeriodAction(int tag);
    void selectRepeatTimeAction(int tag);
    void modifySwithAction(int row, bool on);
    // A swipe opens a row's delete action; confirming it removes the period.
    void swipeRowOpen(int row);
    void tableViewCommitEditingStyleForRow(int row);
    void endDeleteMode();
    void closeDatePickerAction();
    void setSilentAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void hearWatchReplies();
    void initViewElement();
    void loadBufferData();
    void reloadRows();
    void datePickerValueChanged();
    void socketCall_getSilentTime();
    void socketCall_setSilentTime();
    void socketCall_getNewSilentRange();
    void socketCall_saveNewSilentRange();
    void storeTellAndLeave(const QVariantMap &para);
    bool forbidWording() const;

    int mTableCellHeight = kDailyRowHeight;
    QZ_SilentPeriodList mSilentArr_{false};
    int mSelectTimeTag = -1;
    int mDeleteRow = -1;
    // The imei the pending save was sent for.
    QString mPendingSaveImei;
    // What the cache takes once the watch confirms: the list as it was sent, not as it stands when
    // the reply comes (a push may have reloaded it meanwhile).
    QVariantList mPendingSaveRecords;
    QLabel *mTipLabel = nullptr;
    QWidget *mSilentTableview = nullptr;
    QVBoxLayout *mRowsLayout = nullptr;
    QList<QZ_SilentSperiodTableViewCell *> mCells;
    QPushButton *mAddBtn_ = nullptr;
};
