/*
 * Walks through the activity page and then the health screen of the first bound watch, with a
 * screenshot at each stop. Both screens are opened through the library's function router, and
 * closeFlow ends the first before the second is opened. The lookup functions ask for the screen on
 * top of the flow when a step runs and give null while another one is there, so steps can be
 * listed before their screens exist.
 */
#include "QZ_ActivityDemo.h"

#include "QZLib.h"
#include "QZLL_HealthyViewController.h"
#include "QZ_ActivityDayPage.h"
#include "QZ_ActivityTargetEditing.h"
#include "QZ_ActivityTargetPanel.h"
#include "QZ_ActivityViewController.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Longer than a day's slide (the old day's picture covers the arrows meanwhile) and the replies.
constexpr int kActivityRepliesMsecs = 1500;
// Used for both directions: seven taps back and seven forward end on the day the page opened with,
// which the target steps need.
constexpr int kDaysBack = 7;

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

QZ_ActivityViewController *activityScreen()
{
    return QZ_Demo::topOf<QZ_ActivityViewController>(flow());
}

QZLL_HealthyViewController *health()
{
    return QZ_Demo::topOf<QZLL_HealthyViewController>(flow());
}

// An empty map stands for no bound device. The tour's requirement tests for it, so the function
// router is not called without a watch.
QVariantMap activityWatch()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    return devices.isEmpty() ? QVariantMap() : devices.first().toMap();
}

// Makes one tap step per day, so each day change gets its own settle time. Three times gives three
// steps, and zero gives a tour without steps.
QZ_DemoTour tapArrow(bool right, int times)
{
    QZ_DemoTour taps(right ? QStringLiteral("days forward") : QStringLiteral("days back"));
    for (int day = 0; day < times; ++day)
        taps.tap(right ? QStringLiteral("the right arrow") : QStringLiteral("the left arrow"), [right]() -> QWidget * {
            // The screen and its button are looked up again for each tap, so no pointer is kept
            // from one day to the next.
            QZ_ActivityViewController *activity = activityScreen();
            if (!activity)
                return nullptr;
            return right ? activity->dayPage()->rightButton() : activity->dayPage()->leftButton();
        });
    return taps;
}

QZ_DemoTour openActivityFunction(QWidget *window, QZ_FunctionId id)
{
    // The watch is read inside the action, when the step runs. The window is a plain pointer and
    // must still exist then.
    return QZ_DemoTour(QStringLiteral("open a function"))
        .act(QStringLiteral("open the first watch's function %1").arg(int(id)),
             [window, id] { QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(id), window, activityWatch()); });
}

QWidget *healthTab(int index)
{
    // The index is the button's id in the group: the tour uses 1 for sleep and 2 for heart rate.
    // Null is returned while the health screen is not on top.
    return health() ? health()->mSegHealthy()->button(index) : nullptr;
}
} // namespace

QZ_DemoTour QZ_ActivityDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("activity"))
        .settle(kActivityRepliesMsecs)
        .require(QStringLiteral("a bound watch"), [] { return !activityWatch().isEmpty(); })
        .append(openActivityFunction(window, QZ_FunctionId::Activity))
        .waitFor(QStringLiteral("the activity page"), [] { return activityScreen() != nullptr; })
        // A whole past week, where the stars of the days that reached their target are lit.
        .append(tapArrow(false, kDaysBack))
        .shoot(QStringLiteral("80-activity-week.png"))
        .append(tapArrow(true, kDaysBack))
        .tap(QStringLiteral("today's target"), [] { return activityScreen() ? activityScreen()->dayPage()->targetButton() : nullptr; })
        .waitFor(QStringLiteral("the target panel"),
                 [] {
                     // The panel may not exist yet right after the tap on the target, so null is
                     // tested before visibility. An existing but hidden panel also keeps the step
                     // waiting.
                     QZ_ActivityTargetPanel *panel = activityScreen() ? activityScreen()->targetEditing()->targetPanel() : nullptr;
                     return panel && panel->isVisible();
                 })
        .type(QStringLiteral("a new target"),
              [] {
                  // The panel is tested again because this finder runs on its own, apart from the
                  // wait before it. The conditional yields the field or null.
                  return activityScreen() && activityScreen()->targetEditing()->targetPanel()
                             ? activityScreen()->targetEditing()->targetPanel()->field()
                             : nullptr;
              },
              QStringLiteral("10000"))
        .shoot(QStringLiteral("81-activity-target.png"))
        // "日历" puts the target panel away and slides the date panel up.
        .tap(QStringLiteral("\"日历\""), [] { return activityScreen() ? activityScreen()->calendarButton() : nullptr; })
        .shoot(QStringLiteral("79-activity-date-panel.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(openActivityFunction(window, QZ_FunctionId::Health))
        .waitFor(QStringLiteral("the health screen"), [] { return health() != nullptr; })
        .tap(QStringLiteral("the sleep tab"), [] { return healthTab(1); })
        .shoot(QStringLiteral("79a-health-sleep.png"))
        .tap(QStringLiteral("the heart-rate tab"), [] { return healthTab(2); })
        .shoot(QStringLiteral("79b-health-heart-rate.png"))
        .act(QStringLiteral("close the flow"), closeFlow);
}
