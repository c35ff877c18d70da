#pragma once

#include "QZ_TapRow.h"

class QLabel;
class QZ_SettingSwitch;
class QZ_SwipeDeleteRow;

// A saved place's row: the place icon, its name and its switch. A tap opens the place, a swipe to
// the left offers "删除".
class QZ_ArrivalMarkTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    QZ_ArrivalMarkTableViewCell(int width, QWidget *parent = nullptr);

    QLabel *mArrivalMarkType() const { return mType; }
    QLabel *mArrivalMarkName() const { return mName; }
    QZ_SettingSwitch *mArrivalMarkState() const { return mState; }
    QZ_SwipeDeleteRow *swipe() const { return mSwipe; }

private:
    QLabel *mType;
    QLabel *mName;
    QZ_SettingSwitch *mState;
    QZ_SwipeDeleteRow *mSwipe;
};
