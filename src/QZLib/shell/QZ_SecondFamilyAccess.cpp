/*
 * Forwards each call to the second family, looked up afresh every time, so one installed later
 * serves the next call; without one, a flag being set is simply dropped.
 */
#include "QZ_SecondFamilyAccess.h"

#include "QZ_SecondFamily.h"

QVariantList QZ_SecondFamilyAccess::getRX27Array()
{
    QZ_SecondFamily *family = QZ_SecondFamily::installed();
    return family ? family->getRX27Array() : QVariantList();
}

bool QZ_SecondFamilyAccess::isSupportRX27()
{
    QZ_SecondFamily *family = QZ_SecondFamily::installed();
    return family ? family->isSupportRX27() : true;
}

void QZ_SecondFamilyAccess::setMIsScanAddRX27(bool scanAdd)
{
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->setMIsScanAddRX27(scanAdd);
}
