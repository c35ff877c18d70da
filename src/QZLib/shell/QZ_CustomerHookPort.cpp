/*
 * Registers one static port that lives as long as the process and forwards each hook's argument
 * unchanged to the customer class behind it.
 */
#include "QZ_CustomerHookPort.h"

#include "QZ_QuenbyCustom.h"
#include "QZ_SorvikCustom.h"

void QZ_CustomerHookPort::install()
{
    static QZ_CustomerHookPort port;
    QZ_CustomerHooks::install(&port);
}

void QZ_CustomerHookPort::handleQWear(const QVariantList &wearers)
{
    QZ_SorvikCustom::QZZQ_HandleQWear(wearers);
}

void QZ_CustomerHookPort::postNewBindToQuenby(const QVariantMap &device)
{
    QZ_QuenbyCustom::shareInstance()->postNewBindToQuenby(device);
}
