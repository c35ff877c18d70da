/*
 * Shoots the schedule screens of two watches in one chain of timed steps: silent periods, sleep
 * period and auto power on the vq71, then alarms, health and sitting alarm from the p3708 on. Each
 * action is followed by a fixed wait, after which the shot is taken of whatever is shown. Rows are
 * selected on the settings hub, which must be the first screen of the library's navigation, so a
 * row's screen is popped back to it before the next row. A screen that doesn't come costs its shot
 * but does not stop the chain, and mDone runs after the last one.
 */
#include "QZ_ScheduleEditorsDemo.h"

#include "QZLib.h"
#include "QZ_AlarmTableViewCell.h"
#include "QZ_AlarmViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SetSilentTimeViewController.h"
#include "QZ_SettingId.h"
#include "QZ_SilentSperiodTableViewCell.h"

#include <QTimer>

namespace {
// No step checks that its screen has arrived, so this wait has to outlast the replies; too short a
// value gives shots of half-filled screens.
constexpr int kRepliesMsecs = 1500;
} // namespace

// Wraps the tour as a step that comes before another. The demo is created only when the returned
// function runs, so the window and the parent must still exist then. The parent owns the new
// object, and next becomes its done callback.
std::function<void()> QZ_ScheduleEditorsDemo::before(QWidget *window, Screenshot screenshot, std::function<void()> next,
                                                     QObject *parent)
{
    return [window, screenshot = std::move(screenshot), next = std::move(next), parent] {
        (new QZ_ScheduleEditorsDemo(window, screenshot, next, parent))->start();
    };
}

QZ_ScheduleEditorsDemo::QZ_ScheduleEditorsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

// With this as the timer's context, a pending step is dropped when the demo is destroyed.
void QZ_ScheduleEditorsDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kRepliesMsecs, this, std::move(step));
}

// Looks at the first screen of the stack, not the top one, so the hub is found while a row's
// screen covers it. Null when the flow began with another screen.
QZ_DeviceSettingViewController *QZ_ScheduleEditorsDemo::hub() const
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    return navigation && !navigation->viewControllers().isEmpty()
               ? qobject_cast<QZ_DeviceSettingViewController *>(navigation->viewControllers().first())
               : nullptr;
}

// The product id is matched without regard to case and the first such watch is taken. With no
// match nothing opens, but shown still runs after the wait.
void QZ_ScheduleEditorsDemo::openHub(const QString &productId, std::function<void()> shown)
{
    for (const QVariant &entry : QZ_GlobalData::shareQZData()->getTotalDeviceArray()) {
        const QVariantMap device = entry.toMap();
        if (device.value(QStringLiteral("productId")).toString().compare(productId, Qt::CaseInsensitive) == 0) {
            QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, device);
            break;
        }
    }
    later(std::move(shown));
}

// Turns a setting id into its place in the hub's menu: with {{1, 2}, {3, 4}} the id 4 selects
// section 1, row 1. An id the menu lacks selects nothing.
void QZ_ScheduleEditorsDemo::selectRow(int settingId)
{
    if (QZ_DeviceSettingViewController *settings = hub()) {
        // A local copy, so the loop keeps its sections even if selecting a row changes the hub's
        // menu.
        const QList<QList<int>> menu = settings->mFunctionIDArr();
        for (int section = 0; section < menu.size(); ++section) {
            if (menu.at(section).contains(settingId))
                settings->tableViewDidSelectRowAtIndexPath(section, int(menu.at(section).indexOf(settingId)));
        }
    }
}

// Takes off one screen at most, and none when the hub is already on top, so the hub itself stays
// for the next row.
void QZ_ScheduleEditorsDemo::popToHub()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi(); navigation && hub() != navigation->topViewController())
        navigation->popViewController();
}

// Expects the hub to be open and gives it back to the next step. The second wait lets the pop
// finish before that step selects another row.
void QZ_ScheduleEditorsDemo::openRow(int settingId, const QString &shot, std::function<void()> then)
{
    selectRow(settingId);
    later([this, shot, then = std::move(then)] {
        mScreenshot(shot);
        popToHub();
        later(then);
    });
}

// Opens the screen for the current device without going through the hub, so the whole flow is
// closed after the shot instead of popped.
void QZ_ScheduleEditorsDemo::openFunction(int functionId, const QString &shot, std::function<void()> then)
{
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, mWindow, QZ_GlobalData::shareQZData()->mCurDeviceInfo());
    later([this, shot, then = std::move(then)] {
        mScreenshot(shot);
        closeLibScreens();
        later(then);
    });
}

void QZ_ScheduleEditorsDemo::closeLibScreens()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi(); navigation && navigation->isPresented())
        navigation->dismissViewController();
}

// Runs with the p3708's hub open. The taps are meant for the first alarm; without a first cell
// they get a null target, and the shots are still taken.
void QZ_ScheduleEditorsDemo::showAlarms()
{
    selectRow(kSettingAlarms);
    later([this] {
        mScreenshot(QStringLiteral("65-alarms-p3708.png"));
        QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
        auto *alarms = navigation ? qobject_cast<QZ_AlarmViewController *>(navigation->topViewController()) : nullptr;
        QZ_AlarmTableViewCell *first = alarms ? alarms->cellForRow(0) : nullptr;
        // The first alarm's days, then its time, as the guardian's fingers open them.
        QZ_DemoPointer::tap(first ? first->mRepeatTimeBtn() : nullptr);
        later([this, first] {
            mScreenshot(QStringLiteral("65a-alarm-weekdays.png"));
            QZ_DemoPointer::tap(first ? first->mAlarmTimeBtn() : nullptr);
            later([this] {
                mScreenshot(QStringLiteral("65b-alarm-time.png"));
                // The alarms and the hub under them are closed here, because the two functions
                // that follow open flows of their own.
                closeLibScreens();
                openFunction(int(QZ_FunctionId::Health), QStringLiteral("68-health.png"), [this] {
                    // The last link of the chain: mDone is handed over as the next step, so it
                    // runs after the closing and one more wait.
                    openFunction(int(QZ_FunctionId::SitAlarm), QStringLiteral("69-sit-alarm.png"), mDone);
                });
            });
        });
    });
}

void QZ_ScheduleEditorsDemo::start()
{
    openHub(QStringLiteral("vq71"), [this] {
        // The silent periods with the shared time picker slid up over them.
        selectRow(kSettingSilentRanges);
        later([this] {
            QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
            auto *silent = navigation ? qobject_cast<QZ_SetSilentTimeViewController *>(navigation->topViewController()) : nullptr;
            // Without a first row the picker stays down, and the shot shows the list alone.
            if (silent && silent->cellForRow(0))
                silent->cellForRow(0)->mEndBtn()->click();
            later([this] {
                mScreenshot(QStringLiteral("64-silent-periods.png"));
                // openRow() below selects on the hub, so the silent periods have to go first.
                popToHub();
                later([this] {
                    openRow(kSettingSleepPeriod, QStringLiteral("66-sleep-period.png"), [this] {
                        // Row 19 is closed for every model: the screen is pushed with the hub's record.
                        QZ_DeviceSettingViewController *settings = hub();
                        // Created by name, since selecting the row would not open it. The hub's
                        // stored record goes in as mSettingInfo, or an empty map when there is no
                        // hub.
                        QZ_BaseViewController *autoPower = QZ_ScreenFactoryTable::shared().createNamedScreen(
                            QStringLiteral("QZ_AutoPowerViewController"),
                            {{QStringLiteral("mSettingInfo"), settings ? settings->rowStore().mAutoPowerInfo() : QVariantMap()}});
                        if (autoPower && QZLib::shareQZ()->getLibNavi())
                            QZLib::shareQZ()->getLibNavi()->pushViewController(autoPower);
                        later([this] {
                            mScreenshot(QStringLiteral("67-auto-power.png"));
                            // Closes the vq71's hub along with the pushed screen, so the p3708's
                            // hub starts a flow of its own.
                            closeLibScreens();
                            openHub(QStringLiteral("p3708"), [this] { showAlarms(); });
                        });
                    });
                });
            });
        });
    });
}
