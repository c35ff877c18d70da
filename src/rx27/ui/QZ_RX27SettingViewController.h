#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27AntiAddictionOps.h"

#include <QPointer>
#include <QVariantMap>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QZ_HttpJob;
class QZ_RX27StopSlider;
class QZ_RX27TimeBar;
class QZ_RX27TimeRange;
class QZ_SettingSwitch;

// A second-family device's anti-addiction set: the switch, the daily use period on the time bar
// and its two time buttons (one range behind both), the longest stretch of use and the rest after
// it on two stop sliders, and the unlock password. The set is read once when the screen loads;
// "保存" stays off until that read succeeded, so a set the guardian never saw is never overwritten.
// A delete push for the device cuts its navigation back to the root.
class QZ_RX27SettingViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kPasswordMaxLen = 4;
    static constexpr int kPickerHeight = 216;

    explicit QZ_RX27SettingViewController(QWidget *parent = nullptr);

    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }
    const QZ_RX27AntiAddictionSet &mSavedSetDic() const { return mSavedSetDic_; }

    QZ_RX27TimeRange *mTimeRange() const { return mTimeRange_; }
    QZ_SettingSwitch *mSwitch() const { return mSwitch_; }
    QZ_RX27TimeBar *mRangeTouchView() const { return mRangeTouchView_; }
    QPushButton *mStartTimeBtn() const { return mStartTimeBtn_; }
    QPushButton *mEndTimeBtn() const { return mEndTimeBtn_; }
    QZ_RX27StopSlider *mUseIntervalTouchView() const { return mUseIntervalTouchView_; }
    QZ_RX27StopSlider *mResetIntervalTouchView() const { return mResetIntervalTouchView_; }
    QLineEdit *mPasswordFiled() const { return mPasswordFiled_; }
    QPushButton *mSaveBtn() const { return mSaveBtn_; }
    // The time panel while it is up or sliding; it edits the start time when isLeftTimeBtn.
    QZ_PickerPanel *mDatePickerBackView() const { return mDatePickerBackView_; }
    bool isLeftTimeBtn() const { return mIsLeftTimeBtn; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *makeTimeButton(const char *name);
    QLabel *makeCaption(const QString &text);
    void showTimeTitles();
    void showDatePickerAction(QPushButton *sender);
    void datePickerValueChanged();
    void closeDatePickerAction();
    void httpCallQuerySettingInfo();
    void querySettingInfoRequestFinished(QZ_HttpJob *job);
    void fillViewWithQuerySetting(const QZ_RX27AntiAddictionSet &set);
    void saveAction();
    void httpCallSaveSettingInfo();
    void saveSettingInfoRequestFinished(QZ_HttpJob *job);
    void startInSlot(QZ_HttpJob *job);
    void endSlot(QZ_HttpJob *job);

    QVariantMap mHandleDevice_;
    QZ_RX27AntiAddictionSet mSavedSetDic_;
    bool mLoaded = false;
    bool mIsLeftTimeBtn = true;
    QZ_RX27TimeRange *mTimeRange_ = nullptr;
    QZ_SettingSwitch *mSwitch_ = nullptr;
    QZ_RX27TimeBar *mRangeTouchView_ = nullptr;
    QPushButton *mStartTimeBtn_ = nullptr;
    QPushButton *mEndTimeBtn_ = nullptr;
    QLabel *mToLabel = nullptr;
    QZ_RX27StopSlider *mUseIntervalTouchView_ = nullptr;
    QZ_RX27StopSlider *mResetIntervalTouchView_ = nullptr;
    QLineEdit *mPasswordFiled_ = nullptr;
    QPushButton *mSaveBtn_ = nullptr;
    QList<QLabel *> mCaptions;
    QPointer<QZ_PickerPanel> mDatePickerBackView_;
};
