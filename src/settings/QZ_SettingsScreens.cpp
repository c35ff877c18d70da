/*
 * Fills the shared screen table with factories for the settings screens, so they can be made from
 * a function id or a class name. registerScreens() fetches the table, enters the hub and the
 * activity page itself, passes the table on for the watch-mode pages and last calls the schedule
 * editors' own registration. Each factory here ignores the map it is given and returns a new
 * screen, so registering builds no page.
 */
#include "QZ_SettingsScreens.h"

#include "QZ_ActivityViewController.h"
#include "QZ_CillObserveViewController.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_RestoreFactorySettingViewController.h"
#include "QZ_ScheduleEditorScreens.h"
#include "QZ_SetGameViewController.h"
#include "QZ_SetWatchBeltViewController.h"
#include "QZ_TimeCalibratorViewController.h"
#include "QZ_WatchBellTypeViewController.h"
#include "QZ_WatchworkModelViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_SettingsScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::Settings, {},
                                    [](const QVariantMap &) { return new QZ_DeviceSettingViewController; }});
    // The same page goes in again under its name. The string is not tied to the class: renaming
    // the class alone still compiles and leaves the old key in the table.
    screens.registerNamedScreen(QStringLiteral("QZ_DeviceSettingViewController"),
                                [](const QVariantMap &) { return new QZ_DeviceSettingViewController; });
    screens.registerFunctionScreen({QZ_FunctionId::Activity, {},
                                    [](const QVariantMap &) { return new QZ_ActivityViewController; }});
    screens.registerNamedScreen(QStringLiteral("QZ_ActivityViewController"),
                                [](const QVariantMap &) { return new QZ_ActivityViewController; });
    registerWatchModeScreens(screens);
    QZ_ScheduleEditorScreens::registerScreens();
}

// One plain function per screen type, used where the lambdas above would only repeat themselves.
// Screen must derive from QZ_BaseViewController and be constructible without arguments, or the
// instantiation does not compile.
template<class Screen>
static QZ_BaseViewController *build(const QVariantMap &)
{
    return new Screen;
}

void QZ_SettingsScreens::registerWatchModeScreens(QZ_ScreenFactoryTable &screens)
{
    screens.registerFunctionScreen({QZ_FunctionId::Game, {}, &build<QZ_SetGameViewController>});
    screens.registerFunctionScreen({QZ_FunctionId::Collision, {}, &build<QZ_CillObserveViewController>});
    screens.registerFunctionScreen({QZ_FunctionId::Belt, {}, &build<QZ_SetWatchBeltViewController>});
    screens.registerNamedScreen(QStringLiteral("QZ_SetGameViewController"), &build<QZ_SetGameViewController>);
    screens.registerNamedScreen(QStringLiteral("QZ_CillObserveViewController"), &build<QZ_CillObserveViewController>);
    screens.registerNamedScreen(QStringLiteral("QZ_SetWatchBeltViewController"), &build<QZ_SetWatchBeltViewController>);
    // From here on the pages get a name entry only, with no function id beside it.
    screens.registerNamedScreen(QStringLiteral("QZ_WatchBellTypeViewController"), &build<QZ_WatchBellTypeViewController>);
    screens.registerNamedScreen(QStringLiteral("QZ_WatchworkModelViewController"), &build<QZ_WatchworkModelViewController>);
    screens.registerNamedScreen(QStringLiteral("QZ_RestoreFactorySettingViewController"), &build<QZ_RestoreFactorySettingViewController>);
    screens.registerNamedScreen(QStringLiteral("QZ_TimeCalibratorViewController"), &build<QZ_TimeCalibratorViewController>);
}
