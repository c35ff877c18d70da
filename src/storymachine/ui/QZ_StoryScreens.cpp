#include "QZ_StoryScreens.h"

#include "BTMachineLuoboDunViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_StoryScreens::registerScreens()
{
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineLuoboDunViewController"),
        [](const QVariantMap &) { return new BTMachineLuoboDunViewController; });
}
