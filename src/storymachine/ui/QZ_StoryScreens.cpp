/*
 * Fills the shared screen table with one factory per story screen, keyed by name. Each factory
 * makes a new screen when it is run and hands it to the caller without keeping it; the arguments
 * that come with the name are applied before the screen is returned. Screens can be opened by
 * these names only after registerScreens has run.
 */
#include "QZ_StoryScreens.h"

#include "BTMachineGuideCGViewController.h"
#include "BTMachineGuideViewController.h"
#include "BTMachineLuoboDunViewController.h"
#include "BTMachineMuTouRenViewController.h"
#include "BTMachineWebviewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_StoryScreens::registerScreens()
{
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineLuoboDunViewController"),
        [](const QVariantMap &) { return new BTMachineLuoboDunViewController; });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineMuTouRenViewController"),
        [](const QVariantMap &) { return new BTMachineMuTouRenViewController; });
    // The toy's sale page: {url, title, hideLink, showToolBar}.
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineWebviewController"), [](const QVariantMap &parameters) {
            // An argument that is absent falls back to its type's empty value: no address or
            // title, and false for both switches. The default QColor is an invalid colour, so no
            // colour is chosen here.
            auto *page = new BTMachineWebviewController;
            page->initWithUrlAndColor(parameters.value(QStringLiteral("url")).toString(), QColor());
            page->setTheTitle(parameters.value(QStringLiteral("title")).toString());
            page->setIsHideLink(parameters.value(QStringLiteral("hideLink")).toBool());
            page->setShowToolBar(parameters.value(QStringLiteral("showToolBar")).toBool());
            return page;
        });
    // A guide album's stories: the album comes with the screen's name.
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        BTMachineGuideCGViewController::kScreenName, [](const QVariantMap &arguments) {
            auto *screen = new BTMachineGuideCGViewController;
            // value<> gives a default-made album when the argument is absent or of another type,
            // so the screen gets its data set either way.
            screen->setCurGuideData(
                arguments.value(BTMachineGuideCGViewController::kGuideDataArgument).value<BTGuideAlbumData>());
            return screen;
        });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(
        QStringLiteral("BTMachineGuideViewController"),
        [](const QVariantMap &) { return new BTMachineGuideViewController; });
}
