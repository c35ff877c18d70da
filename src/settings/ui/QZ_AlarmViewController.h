#pragma once

#include "QZ_AlarmList.h"
#include "QZ_SettingEditorScreen.h"

#include <QList>

class QPushButton;
class QVBoxLayout;
class QZ_AlarmTableViewCell;

// The alarm clocks of the selected watch (Q/S_ALARM_RING). The alarms live on the watch only: the
// screen asks for them every time it is about to appear, lets the guardian change time, days and
// switch, and sends the whole list by "保存". "保存" works only once this watch answered, so the
// default alarm never overwrites alarms that were not heard yet.
class QZ_AlarmViewController : public QZ_SettingEditorScreen {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;
    static constexpr qint64 kBackDelayMsecs = 300;

    explicit QZ_AlarmViewController(QWidget *parent = nullptr);

    const QZ_AlarmList &mSetArr() const { return mSetArr_; }
    QZ_AlarmTableViewCell *cellForRow(int row) const { return mCells.value(row); }
    QPushButton *mAddBtn() const { return mAddBtn_; }
    // Whether this watch's alarms were heard, so that a save cannot overwrite unknown ones.
    bool hasWatchAnswer() const { return mWatchAnswered; }

    void addAlarmAction();
    void setNewAlarmAction(int tag);
    void selectRepeatTimeAction(int tag);
    void modifySwithAction(int row, bool on);
    void closeDatePickerAction();
    void setAlarmAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void hearWatchReplies();
    void initViewElement();
    void reloadRows();
    void datePickerValueChanged();
    void socketCall_getWatchAlarm();
    void socketCall_saveWatchAlarm();
    void rebuildFrom(const QVariantMap &para, bool ownQueryAnswer);
    void setWatchAnswered(bool answered);

    QZ_AlarmList mSetArr_;
    int mSelectTimeTag = -1;
    bool mQueryPending = false;
    bool mWatchAnswered = false;
    QString mPendingSaveImei;
    QWidget *mAlarmTableView = nullptr;
    QVBoxLayout *mRowsLayout = nullptr;
    QList<QZ_AlarmTableViewCell *> mCells;
    QPushButton *mAddBtn_ = nullptr;
};
