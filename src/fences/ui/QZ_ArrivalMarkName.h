#pragma once

#include "QZ_NamePopView.h"

// Names a frequently used place: a confirmed name answers button type 3.
class QZ_ArrivalMarkName : public QZ_NamePopView {
    Q_OBJECT
public:
    static constexpr int kConfirmed = 3;
    static QZ_ArrivalMarkName *customPopViewWithDelegateWithImei(QObject *delegate, const QString &imei);

private:
    QZ_ArrivalMarkName();
};
