#pragma once

#include "GVXMedicationRemindActionSheetView.h"
#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"
#include "QZ_PickerPanel.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_ContLocIntervalSlider;
class QZ_SettingSwitch;

// Size: one screen because the switch, the interval and the weekly range and days are saved as one chain of
// commands, each step waiting on the watch's reply to the one before; both watch generations share the form.
// Continuous location of the selected watch: whether it reports its position on its own, how
// often (3 to 30 minutes) and, on watches with the weekly work mode, in which daily range and on
// which weekdays. "保存" sends the switch as a watch command first and, once the watch took it,
// the interval: in the weekly form (S_WORK_MODE_HV) or, on older watches, in the plain form
// (S_WORK_MODE) unless the interval did not change.
class QZ_ContLocViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_ContLocViewController(QWidget *parent = nullptr);

    void setMWorkmodeDic(const QVariantMap &record) { mWorkmodeDic_ = record; }
    QVariantMap mWorkmodeDic() const { return mWorkmodeDic_; }

    QZ_SettingSwitch *mContLocSwitch() const { return mSwitch; }
    QZ_ContLocIntervalSlider *intervalSlider() const { return mSlider; }
    QLabel *mDescripeLabe() const { return mDescription; }
    QPushButton *mBeginTimeBtn() const { return mBeginButton; }
    QPushButton *mEndTimeBtn() const { return mEndButton; }
    QLabel *mRepeatTimeLabel() const { return mRepeatLabel; }
    QString mRepeatWeekStr() const { return mRepeatWeek; }
    GVXMedicationRemindActionSheetView *mSelectRepeatView() const { return mWeekSheet; }
    QZ_PickerPanel *mDatePicker() const { return mTimePanel; }
    QPushButton *saveButton() const { return mSaveButton; }
    int mNewValueIndex() const { return mStop; }
    bool isWeekly() const;
    bool isBusy() const { return mNetHud.isShown(); }

    void saveAction();
    void selectBeginTime();
    void selectEndTime();
    void selectRepeatWeek();
    void medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days);
    void chooseStop(int stop);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void hearWatchReplies();
    void initViewElements();
    void initWeeklySection(int top);
    void refreshViewElements();
    void updateSaveButton();
    void showTimeSelect(QPushButton *button);
    void hideTimeSelect();
    void datePickerValueChanged();
    void answerSwitchOffQuestion(int buttonIndex);
    void socketCall_setWatchParam();
    bool socketCall_setInterval();
    bool socketCall_NewSetWorkMode();
    void socketCall_NewQueryWorkMode();
    void savedWith(const QString &successMsg);
    void cacheSetting(const QString &key, const QString &value);
    QVariantMap device() const;
    QString imei() const;
    bool cachedSwitchOn() const;

    QVariantMap mWorkmodeDic_;
    int mStop = 0;
    QString mRepeatWeek = QStringLiteral("1111111");
    bool mIsEndTime = false;
    // The request of the save chain that waits for its reply: replies to other screens' requests
    // leave the chain alone.
    enum class Waiting { Nothing, Switch, WorkMode };
    Waiting mWaiting = Waiting::Nothing;

    QZ_SettingSwitch *mSwitch = nullptr;
    QZ_ContLocIntervalSlider *mSlider = nullptr;
    QLabel *mDescription = nullptr;
    QPushButton *mBeginButton = nullptr;
    QPushButton *mEndButton = nullptr;
    QLabel *mRepeatLabel = nullptr;
    QPushButton *mSaveButton = nullptr;
    QPointer<GVXMedicationRemindActionSheetView> mWeekSheet;
    QPointer<QZ_PickerPanel> mTimePanel;
    QZ_NetHud mNetHud;
};
