#include "QZ_StoryScreens.h"

#include "BTMachineGuideViewController.h"
#include "BTMachineLuoboDunViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_StoryScreens::registerScreens()
{
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineLuoboDunViewController"),
        [](const QVariantMap &) { return new BTMachineLuoboDunViewController; });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineGuideViewController"),
        [](const QVariantMap &) { return new BTMachineGuideViewController; });
}
