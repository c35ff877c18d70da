#pragma once

#include "QZ_SettingEditorScreen.h"

#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_SettingSwitch;

// The sleep period of the selected watch: on or off, start and end. It travels inside the
// watch's work-mode record, which is sent back whole (S_WORK_MODE, or S_WORK_MODE_HV in the weekly
// form) with the three sleep fields replaced; a confirmed save is cached under "sleepPeriod".
// Without the watch's work-mode record the screen asks for it and saves only once it is in, so
// the locate mode and interval are never reset.
class QZ_SetSleepPeriodViewController : public QZ_SettingEditorScreen {
    Q_OBJECT
public:
    static constexpr qint64 kBackDelayMsecs = 1000;

    explicit QZ_SetSleepPeriodViewController(QWidget *parent = nullptr);

    QVariantMap mWorkmodeDic() const { return mWorkmodeDic_; }
    void setMWorkmodeDic(const QVariantMap &record) { mWorkmodeDic_ = record; }

    QZ_SettingSwitch *mSleepPeriodSwitch() const { return mSleepPeriodSwitch_; }
    QPushButton *mStartTimeBtn() const { return mStartTimeBtn_; }
    QPushButton *mEndTimeBtn() const { return mEndTimeBtn_; }

    void openDateAction(bool startButton);
    void saveAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void hearWatchReplies();
    void initViewElement();
    // The switch and times of the work-mode record.
    void showRecord();
    void datePickerValueChanged();
    bool hasWatchRecord() const;
    void socketCall_queryWorkMode();
    QVariantMap recordToSend() const;
    void socketCall_setWatchParam();
    void socketCall_NewSetWorkMode();
    bool isWeekly() const;

    QVariantMap mWorkmodeDic_;
    QZ_SettingSwitch *mSleepPeriodSwitch_ = nullptr;
    QPushButton *mStartTimeBtn_ = nullptr;
    QPushButton *mEndTimeBtn_ = nullptr;
    bool mStartFlag = true;
    QString mPendingSaveImei;
};
