#include "QZ_HomeSchoolScreens.h"

#include "QZ_ArrivalMarkReminderViewController.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_HomeSchoolScreens::registerScreens()
{
    QZ_NewHomeSchoolManager::install();
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_ArrivalMarkReminderViewController"),
                                                        [](const QVariantMap &) { return new QZ_ArrivalMarkReminderViewController; });
}

void QZ_HomeSchoolScreens::unregisterScreens()
{
    QZ_NewHomeSchoolManager::destroyShareManager();
}
