#pragma once

#include "QZ_SettingEditorScreen.h"

#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_RepeatRowButton;
class QZ_SettingSwitch;

// Automatic power on and off of the selected watch at fixed times on chosen weekdays
// (S_AUTO_POWER). The hub hands over the watch's record; a newer one from a query reply or the
// push P_AUTO_POWER replaces the shown values. "保存" works only once this watch's record (or its
// answer that it has none) is in, so defaults never overwrite the watch's values: without a
// record the screen asks for it itself.
class QZ_AutoPowerViewController : public QZ_SettingEditorScreen {
    Q_OBJECT
public:
    static constexpr qint64 kBackDelayMsecs = 1000;

    explicit QZ_AutoPowerViewController(QWidget *parent = nullptr);

    QVariantMap mSettingInfo() const { return mSettingInfo_; }
    void setMSettingInfo(const QVariantMap &record) { mSettingInfo_ = record; }

    QZ_SettingSwitch *mAutoSwitch() const { return mAutoSwitch_; }
    QPushButton *mPowerTimeBtn() const { return mPowerTimeBtn_; }
    QPushButton *mShutdownTimeBtn() const { return mShutdownTimeBtn_; }
    QLabel *mRepeatTimeLabel() const;
    QZ_RepeatRowButton *repeatRowButton() const { return mRepeatRowBtn; }
    QString mRepeatWeekStr() const { return mRepeatWeekStr_; }

    void saveAction();
    void powerTimeAction();
    void shutdownTimeAction();
    void selectRepeatWeek();
    void hideTimeSelect();

protected:
    void viewDidLoad() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void hearWatchReplies();
    // A query answer's or push's record of this watch replaces the shown values.
    void takeRecord(const QZ_ReplyEvent &reply, bool ownQueryAnswer);
    void initViewElements();
    void initViewData();
    void showTimeSelect();
    void datePickerValueChanged();
    void socketCall_queryAutoPower();
    void socketCall_saveAutoPower();
    bool hasWatchRecord() const;
    void setWatchAnswered(bool answered);
    QVariantMap firstRecordOfWatch(const QVariant &content) const;

    QVariantMap mSettingInfo_;
    QZ_SettingSwitch *mAutoSwitch_ = nullptr;
    QPushButton *mPowerTimeBtn_ = nullptr;
    QPushButton *mShutdownTimeBtn_ = nullptr;
    QZ_RepeatRowButton *mRepeatRowBtn = nullptr;
    QString mRepeatWeekStr_ = QStringLiteral("1111111");
    bool mIsEndTime = false;
    bool mQueryPending = false;
    QString mPendingSaveImei;
};
