/*
 * Fills the shared screen factory table with a maker for each period and schedule editor. The
 * settings routes refer to screens by these same names, and the settings menu leaves out a row
 * whose name is not in the table, so registration has to run before the menu is built. Each maker
 * creates a new screen on every call.
 */
#include "QZ_ScheduleEditorScreens.h"

#include "QZLL_HealthyViewController.h"
#include "QZLL_SitAlarmViewController.h"
#include "QZ_AlarmViewController.h"
#include "QZ_AutoPowerViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SetSilentTimeViewController.h"
#include "QZ_SetSleepPeriodViewController.h"

void QZ_ScheduleEditorScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerNamedScreen(QStringLiteral("QZ_SetSilentTimeViewController"),
                                [](const QVariantMap &) { return new QZ_SetSilentTimeViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_AlarmViewController"), [](const QVariantMap &) { return new QZ_AlarmViewController; });
    // The route leaves "mWorkmodeDic" out when the hub has no work mode; the missing value then
    // reads as an empty map.
    screens.registerNamedScreen(QStringLiteral("QZ_SetSleepPeriodViewController"), [](const QVariantMap &args) {
        auto *screen = new QZ_SetSleepPeriodViewController;
        screen->setMWorkmodeDic(args.value(QStringLiteral("mWorkmodeDic")).toMap());
        return screen;
    });
    // "mSettingInfo" is likewise optional and reads as an empty map when absent.
    screens.registerNamedScreen(QStringLiteral("QZ_AutoPowerViewController"), [](const QVariantMap &args) {
        auto *screen = new QZ_AutoPowerViewController;
        screen->setMSettingInfo(args.value(QStringLiteral("mSettingInfo")).toMap());
        return screen;
    });
    screens.registerNamedScreen(QStringLiteral("QZLL_HealthyViewController"),
                                [](const QVariantMap &) { return new QZLL_HealthyViewController; });
    screens.registerNamedScreen(QStringLiteral("QZLL_SitAlarmViewController"),
                                [](const QVariantMap &) { return new QZLL_SitAlarmViewController; });
    screens.registerFunctionScreen({QZ_FunctionId::Health, {}, [](const QVariantMap &) { return new QZLL_HealthyViewController; }});
    screens.registerFunctionScreen({QZ_FunctionId::SitAlarm, {}, [](const QVariantMap &) { return new QZLL_SitAlarmViewController; }});
}
