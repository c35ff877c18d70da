#pragma once

#include "QZ_ScheduleRowCell.h"

// An alarm's row: its time button, switch and repeat line.
class QZ_AlarmTableViewCell : public QZ_ScheduleRowCell {
    Q_OBJECT
public:
    explicit QZ_AlarmTableViewCell(QWidget *parent = nullptr) : QZ_ScheduleRowCell(false, true, parent) {}
    QPushButton *mAlarmTimeBtn() const { return startButton(); }
    QZ_SettingSwitch *mEnableSwitch() const { return enableSwitch(); }
    QPushButton *mRepeatTimeBtn() const { return repeatButton(); }
    QLabel *mWeekRepeatLabel() const { return repeatLabel(); }
};
