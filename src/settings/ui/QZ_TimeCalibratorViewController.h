#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_PickerPanel.h"

#include <QDateTime>
#include <QPointer>

class QPushButton;
class QZ_SettingSwitch;

// Sets the selected watch's date and time, picked or the phone's own, and on the models that have
// it switches the watch's clock between 24-hour and 12-hour display.
class QZ_TimeCalibratorViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kLeaveDelayMsecs = 1000;
    static constexpr int kPickerHeight = 216;
    static constexpr int kPickerDaysEachWay = 365;

    explicit QZ_TimeCalibratorViewController(QWidget *parent = nullptr);
    ~QZ_TimeCalibratorViewController() override;

    // "yyyyMMddHHmmss" of the time picked; empty while none was picked (the time of the save is
    // sent then).
    QString mSelectTimeStr() const { return mSelectTimeStr_; }
    QPushButton *mSetTimeBtn() const { return mSetTimeBtn_; }
    QPushButton *mGetPhoneTimeBtn() const { return mGetPhoneTimeBtn_; }
    QZ_SettingSwitch *mTimeModeSwitch() const { return mTimeModeSwitch_; }
    QZ_PickerPanel *mSelectDatePicker() const;
    bool isBusy() const { return mNetHud != 0; }

    void setTimeAction();
    void hideDatePicker();
    void datePickerValueChanged();
    void getPhoneTimeAction();
    void commitBtnAction();
    void setTimeModeAction();
    void socket_SetWatchWithDateTime();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    QString selectedImei() const;
    void hearWatchReplies();
    void initViewElment();
    void showChosenTime(const QDateTime &time);
    bool cachedTwentyFourHours() const;
    QDateTime pickedDateTime() const;
    void showNetHud();
    void hideNetHud();

    QString mSelectTimeStr_;
    QPushButton *mSetTimeBtn_ = nullptr;
    QPushButton *mGetPhoneTimeBtn_ = nullptr;
    QZ_SettingSwitch *mTimeModeSwitch_ = nullptr;
    QPointer<QZ_PickerPanel> mSelectDatePicker_;
    QDate mPickerBaseDay; // the day in the middle of the picker's day column
    int mNetHud = 0;
};
