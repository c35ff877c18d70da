/*
 * Chains the steps of a demo tour that opens schedule and reminder editors on two models and
 * shoots each one. The vq71's editors are reached from its hub, with a walk back to the hub
 * between them; the flow is then closed and the p3708's hub opened for the alarms. The last two
 * screens go through the function router and need no hub. Steps share no stored widgets: each
 * lambda looks its screen up in the current flow when it runs, and a wait for that screen comes
 * before the taps on it.
 */
#include "QZ_ScheduleEditorsDemo.h"

#include "QZLib.h"
#include "QZLL_HealthyViewController.h"
#include "QZLL_SitAlarmViewController.h"
#include "QZ_AlarmTableViewCell.h"
#include "QZ_AlarmViewController.h"
#include "QZ_AutoPowerViewController.h"
#include "QZ_Demo.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SetSilentTimeViewController.h"
#include "QZ_SettingsDemo.h"
#include "QZ_SetSleepPeriodViewController.h"
#include "QZ_SettingId.h"
#include "QZ_SilentSperiodTableViewCell.h"

#include <QPushButton>

namespace {
// Long enough for a screen's query to the watch and its reply.
constexpr int kEditorRepliesMsecs = 1500;

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

// Goes back one screen, so it suits an editor opened straight from the hub. The wait matters
// because the next step looks for a hub row or for the hub itself.
QZ_DemoTour backToHub()
{
    return QZ_DemoTour(QStringLiteral("back to the hub"))
        .tap(QStringLiteral("the back arrow"), [] { return QZ_Demo::backButton(flow()); })
        .waitFor(QStringLiteral("the hub again"), [] { return QZ_Demo::topOf<QZ_DeviceSettingViewController>(flow()) != nullptr; });
}

// A function's screen for the selected watch, through the router, shot and closed.
template<class Screen>
QZ_DemoTour showFunction(QWidget *window, QZ_FunctionId id, const QString &shot)
{
    // The shot's name also labels the tour and its opening step. Screen must be the class the
    // router opens for id, as the wait ends only when that type is on top. Closing the flow at the
    // end lets a further showFunction start from the window again.
    return QZ_DemoTour(shot)
        .act(QStringLiteral("open the function of ") + shot,
             [window, id] {
                 // The current device is read when the step runs, so the router gets the one
                 // selected by then, not the one selected while the tour was being put together.
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(id), window,
                                                                             QZ_GlobalData::shareQZData()->mCurDeviceInfo());
             })
        .waitFor(QStringLiteral("its screen"), [] { return QZ_Demo::topOf<Screen>(flow()) != nullptr; })
        .shoot(shot)
        .act(QStringLiteral("close the flow"), closeFlow);
}

// Gives null while another screen is on top. The tour polls it until row 0 has a cell, then asks
// again for the tap instead of keeping the pointer.
QZ_SilentSperiodTableViewCell *firstSilentPeriod()
{
    auto *silent = QZ_Demo::topOf<QZ_SetSilentTimeViewController>(flow());
    return silent ? silent->cellForRow(0) : nullptr;
}

// Works as firstSilentPeriod does, for the alarm list; the days and time taps both go through it.
QZ_AlarmTableViewCell *firstAlarm()
{
    auto *alarms = QZ_Demo::topOf<QZ_AlarmViewController>(flow());
    return alarms ? alarms->cellForRow(0) : nullptr;
}
} // namespace

QZ_DemoTour QZ_ScheduleEditorsDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("schedule editors"))
        .settle(kEditorRepliesMsecs)
        .append(QZ_SettingsDemo::openHub(window, QStringLiteral("vq71")))
        .tap(QStringLiteral("the hub's silent-period row"), [] { return QZ_Demo::hubRow(kSettingSilentRanges); })
        .waitFor(QStringLiteral("the first silent period"), [] { return firstSilentPeriod() != nullptr; })
        // The shared time picker slides up over the periods.
        .tap(QStringLiteral("the first period's end"), [] { return firstSilentPeriod() ? firstSilentPeriod()->mEndBtn() : nullptr; })
        .shoot(QStringLiteral("64-silent-periods.png"))
        .append(backToHub())
        .tap(QStringLiteral("the hub's sleep-period row"), [] { return QZ_Demo::hubRow(kSettingSleepPeriod); })
        .waitFor(QStringLiteral("the sleep period"), [] { return QZ_Demo::topOf<QZ_SetSleepPeriodViewController>(flow()) != nullptr; })
        .shoot(QStringLiteral("66-sleep-period.png"))
        .append(backToHub())
        // Its row is closed for every model: the screen is pushed with the hub's record.
        .act(QStringLiteral("push the automatic power screen on the hub"),
             [] {
                 // The hub has to be on top here, since its row store supplies the record; the
                 // backToHub steps just before see to that. The record is handed over under the
                 // name mSettingInfo.
                 auto *hub = QZ_Demo::topOf<QZ_DeviceSettingViewController>(flow());
                 flow()->pushViewController(QZ_ScreenFactoryTable::shared().createNamedScreen(
                     QStringLiteral("QZ_AutoPowerViewController"), {{QStringLiteral("mSettingInfo"), hub->rowStore().mAutoPowerInfo()}}));
             })
        .waitFor(QStringLiteral("the automatic power screen"), [] { return QZ_Demo::topOf<QZ_AutoPowerViewController>(flow()) != nullptr; })
        .shoot(QStringLiteral("67-auto-power.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(QZ_SettingsDemo::openHub(window, QStringLiteral("p3708")))
        .tap(QStringLiteral("the hub's alarm row"), [] { return QZ_Demo::hubRow(kSettingAlarms); })
        .waitFor(QStringLiteral("the first alarm"), [] { return firstAlarm() != nullptr; })
        .shoot(QStringLiteral("65-alarms-p3708.png"))
        .tap(QStringLiteral("the first alarm's days"), [] { return firstAlarm() ? firstAlarm()->mRepeatTimeBtn() : nullptr; })
        .shoot(QStringLiteral("65a-alarm-weekdays.png"))
        .tap(QStringLiteral("the first alarm's time"), [] { return firstAlarm() ? firstAlarm()->mAlarmTimeBtn() : nullptr; })
        .shoot(QStringLiteral("65b-alarm-time.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(showFunction<QZLL_HealthyViewController>(window, QZ_FunctionId::Health, QStringLiteral("68-health.png")))
        .append(showFunction<QZLL_SitAlarmViewController>(window, QZ_FunctionId::SitAlarm, QStringLiteral("69-sit-alarm.png")));
}
