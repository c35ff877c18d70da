#pragma once

#include "QZ_NamePopView.h"

// Names the fence before it is saved: a confirmed name answers button type 2, cleaned first, so
// a name of spaces is refused.
class QZ_AreaAlertName : public QZ_NamePopView {
    Q_OBJECT
public:
    static constexpr int kConfirmed = 2;
    static QZ_AreaAlertName *customPopViewWithDelegateWithImei(QObject *delegate, const QString &imei);

private:
    QZ_AreaAlertName();
};
