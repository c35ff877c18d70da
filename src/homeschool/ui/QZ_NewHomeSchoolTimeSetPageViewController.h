#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_HomeSchoolTimeBuffer.h"
#include "QZ_NetHud.h"
#include "QZ_PickerPanel.h"

#include <QPointer>

class GVXMedicationRemindActionSheetView;
struct QZ_HomeSchoolAnswer;
class QZ_NewHomeSchoolTimeSetPageTableViewCell;
class QZ_SettingSwitch;

// "时间设置": the five times of the selected watch's school day, its weekdays and the noon
// reminder, edited locally. A time row opens the time picker, whose every turn takes effect; the
// 重复 row opens the weekday sheet. "保存" checks that the times rise through the day and hands
// the four periods to the manager, then waits for its answer.
class QZ_NewHomeSchoolTimeSetPageViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_NewHomeSchoolTimeSetPageViewController(QWidget *parent = nullptr);

    const QZ_HomeSchoolTimeBuffer &timeDataMuArray() const { return mBuffer; }
    // Rows in table order: the five times, then 重复.
    QZ_NewHomeSchoolTimeSetPageTableViewCell *cellForRow(int row) const { return mCells.value(row); }
    QZ_SettingSwitch *eachEnabledSwitch() const { return mEachEnabledSwitch; }
    QZ_PickerPanel *mDatePickerView() const { return mPicker; }
    GVXMedicationRemindActionSheetView *customActionSheetView() const { return mSheet; }
    QPushButton *saveButton() const { return mSaveButton; }
    bool isBusy() const { return mNetHud.isShown(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void naviBackBtnAction() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void initView();
    void loadBuffer();
    void reloadTable();
    void rowTapped(int row);
    void showDatePicker();
    void mDateChanged();
    void cancelDatePicker();
    void showWeekdaySheet();
    void medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days);
    void saveButtonAction();
    bool checkDataValidation() const;
    void homeSchoolResponse(const QZ_HomeSchoolAnswer &answer);

    QZ_HomeSchoolTimeBuffer mBuffer;
    int mSelectedRow = -1;
    QZ_NetHud mNetHud;
    QList<QZ_NewHomeSchoolTimeSetPageTableViewCell *> mCells;
    QZ_SettingSwitch *mEachEnabledSwitch = nullptr;
    QPointer<QZ_PickerPanel> mPicker;
    GVXMedicationRemindActionSheetView *mSheet = nullptr;
    QPushButton *mSaveButton = nullptr;
};
