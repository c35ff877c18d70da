/*
 * Creates the pop-up that asks for a fence name and hands it to present together with the delegate
 * and the imei.
 */
#include "QZ_AreaAlertName.h"

QZ_AreaAlertName::QZ_AreaAlertName()
    : QZ_NamePopView({"请输入电子栅栏名字", kConfirmed, true, false, true})
{
    setObjectName(QStringLiteral("QZ_AreaAlertName"));
}

QZ_AreaAlertName *QZ_AreaAlertName::customPopViewWithDelegateWithImei(QObject *delegate, const QString &imei)
{
    auto *pop = new QZ_AreaAlertName;
    present(pop, delegate, imei);
    return pop;
}
