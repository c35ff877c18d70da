#pragma once

#include "QZ_SettingEditorScreen.h"

#include <QStringList>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_RepeatRowButton;
class QZ_SettingSwitch;
class QZLL_SitIntervalSlider;

// The sedentary reminder of the newer watch line (M_QS_YN to read, M_SLS_YN to save): on or off,
// the daily window in which it works, the interval (10 to 60 minutes) and the weekdays. It reads
// the watch's settings each time it is shown; "保存" works once this watch answered, and a
// confirmed save closes the screen after a second.
class QZLL_SitAlarmViewController : public QZ_SettingEditorScreen {
    Q_OBJECT
public:
    static constexpr qint64 kBackDelayMsecs = 1000;

    explicit QZLL_SitAlarmViewController(QWidget *parent = nullptr);

    QZ_SettingSwitch *mSwitch() const { return mSwitch_; }
    QPushButton *mStartTimeBtn() const { return mStartTimeBtn_; }
    QPushButton *mEndTimeBtn() const { return mEndTimeBtn_; }
    QZLL_SitIntervalSlider *intervalSlider() const { return mSlider; }
    QZ_RepeatRowButton *repeatRowButton() const { return mRepeatRowBtn; }
    QStringList mUseMinArray() const { return mUseMinArray_; }
    int mSelectUseIndex() const;
    QString mRepeatTimeStr() const { return mRepeatTimeStr_; }
    QVariantMap mSavedSetDic() const { return mSavedSetDic_; }

    void saveAction();
    void showDatePickerAction(bool leftButton);
    void closeDatePickerAction();
    void SelectRepeat();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void hearWatchReplies();
    void initViewElements();
    void socketCall_QuerySetting();
    void refreshViewWithNetDic();
    void SocketCall_SitAlarmClicked();
    void datePickerValueChanged();
    void setWeekMask(const QString &mask);

    QZ_SettingSwitch *mSwitch_ = nullptr;
    QPushButton *mStartTimeBtn_ = nullptr;
    QPushButton *mEndTimeBtn_ = nullptr;
    QZLL_SitIntervalSlider *mSlider = nullptr;
    QZ_RepeatRowButton *mRepeatRowBtn = nullptr;
    bool isLeftTimeBtn = true;
    const QStringList mUseMinArray_{"10", "20", "30", "40", "50", "60"};
    QString mRepeatTimeStr_ = QStringLiteral("1111111");
    QVariantMap mSavedSetDic_;
    bool mQueryPending = false;
    QString mPendingSaveImei;
};
