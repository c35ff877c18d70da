#include "QZ_StoryScreens.h"

#include "BTMachineGuideCGViewController.h"
#include "BTMachineLuoboDunViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_StoryScreens::registerScreens()
{
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineLuoboDunViewController"),
        [](const QVariantMap &) { return new BTMachineLuoboDunViewController; });
    // A guide album's stories: the album comes with the screen's name.
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        BTMachineGuideCGViewController::kScreenName, [](const QVariantMap &arguments) {
            auto *screen = new BTMachineGuideCGViewController;
            screen->setCurGuideData(
                arguments.value(BTMachineGuideCGViewController::kGuideDataArgument).value<BTGuideAlbumData>());
            return screen;
        });
}
