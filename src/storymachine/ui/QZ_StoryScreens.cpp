#include "QZ_StoryScreens.h"

#include "BTMachineLuoboDunViewController.h"
#include "BTMachineMuTouRenViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_StoryScreens::registerScreens()
{
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineLuoboDunViewController"),
        [](const QVariantMap &) { return new BTMachineLuoboDunViewController; });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineMuTouRenViewController"),
        [](const QVariantMap &) { return new BTMachineMuTouRenViewController; });
}
