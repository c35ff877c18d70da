#pragma once

#include "QZ_ScheduleRowCell.h"

// A silent period's row: start and end button, switch, and the repeat line in the weekly form.
class QZ_SilentSperiodTableViewCell : public QZ_ScheduleRowCell {
    Q_OBJECT
public:
    explicit QZ_SilentSperiodTableViewCell(bool weekly, QWidget *parent = nullptr)
        : QZ_ScheduleRowCell(true, weekly, parent)
    {
    }
    QPushButton *mStartBtn() const { return startButton(); }
    QPushButton *mEndBtn() const { return endButton(); }
    QZ_SettingSwitch *mEnableSwitch() const { return enableSwitch(); }
    QPushButton *mRepeatTimeBtn() const { return repeatButton(); }
    QLabel *mWeekRepeatLabel() const { return repeatLabel(); }
};
