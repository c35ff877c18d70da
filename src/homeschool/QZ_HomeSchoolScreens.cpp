/*
 * Hooks the home-school pages into the screen table and ties the shared manager's life to the same
 * pair of calls. registerScreens installs the manager first, then adds factories that build a new
 * page at each opening; the main page can be reached both as a function and by name.
 * unregisterScreens takes down the manager alone and leaves the table's entries in place.
 */
#include "QZ_HomeSchoolScreens.h"

#include "QZ_ArrivalMarkReminderViewController.h"
#include "QZ_NewHomeSchoolHomeAddressListPageViewController.h"
#include "QZ_NewHomeSchoolMainPageViewController.h"
#include "QZ_NewHomeSchoolSchoolAddressInfoPageViewController.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_HomeSchoolScreens::registerScreens()
{
    QZ_NewHomeSchoolManager::install();
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    // The router's model check decides whether the function opens for the watch.
    screens.registerFunctionScreen({QZ_FunctionId::HomeSchool, {}, [](const QVariantMap &) {
                                        return new QZ_NewHomeSchoolMainPageViewController;
                                    }});
    screens.registerNamedScreen(QStringLiteral("QZ_NewHomeSchoolMainPageViewController"),
                                [](const QVariantMap &) { return new QZ_NewHomeSchoolMainPageViewController; });
    // The main page's home and school rows.
    screens.registerNamedScreen(QStringLiteral("QZ_NewHomeSchoolHomeAddressListPageViewController"),
                                [](const QVariantMap &) { return new QZ_NewHomeSchoolHomeAddressListPageViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_NewHomeSchoolSchoolAddressInfoPageViewController"), [](const QVariantMap &args) {
        auto *page = new QZ_NewHomeSchoolSchoolAddressInfoPageViewController;
        // The school page is the one screen here that takes the caller's arguments. They are set
        // before the page is returned, so whoever shows it gets it already filled.
        page->setArguments(args);
        return page;
    });
    screens.registerNamedScreen(QStringLiteral("QZ_ArrivalMarkReminderViewController"),
                                [](const QVariantMap &) { return new QZ_ArrivalMarkReminderViewController; });
}

void QZ_HomeSchoolScreens::unregisterScreens()
{
    QZ_NewHomeSchoolManager::destroyShareManager();
}
