/*
 * Sets up the naming pop-up for a frequently used place, presents it for the given delegate and
 * returns it.
 */
#include "QZ_ArrivalMarkName.h"

QZ_ArrivalMarkName::QZ_ArrivalMarkName()
    : QZ_NamePopView({"请输入常用位置名称", kConfirmed, false, true, false})
{
    setObjectName(QStringLiteral("QZ_ArrivalMarkName"));
}

QZ_ArrivalMarkName *QZ_ArrivalMarkName::customPopViewWithDelegateWithImei(QObject *delegate, const QString &imei)
{
    auto *pop = new QZ_ArrivalMarkName;
    present(pop, delegate, imei);
    return pop;
}
