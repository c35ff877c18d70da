/*
 * Tours the home-school reminder screens with two watches: the vq71 shows the state with no
 * reminder, then the vq18w goes through settings, place, time and weekdays, a save, and switching
 * off and on. Each watch gets its own navigation flow in mFlow, opened by openStatus() and closed
 * by closeStatus(). The steps are chained through mSteps, which waits for a screen, a toast or a
 * stored configuration before the next runs. The configuration comes from
 * HomeSchoolReminderManager, keyed by IMEI, and must be there before the vq18w's screen opens.
 */
#include "QZ_ArrivalMarkReminderDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "HomeSchoolReminderManager.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_ArrivalMarkReminderSettingViewController.h"
#include "QZ_ArrivalMarkReminderViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingSwitch.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
using Status = QZ_ArrivalMarkReminderViewController;
using Settings = QZ_ArrivalMarkReminderSettingViewController;

// Takes the first right bar item, which may be the button itself or a widget around it. A null
// screen, an empty bar or an item without a button gives null.
QPushButton *rightButton(QWidget *screen)
{
    // The bar holds the button in an item of its own.
    auto *base = qobject_cast<QZ_BaseViewController *>(screen);
    QWidget *item = base ? base->rightBarItems().value(0) : nullptr;
    if (auto *button = qobject_cast<QPushButton *>(item))
        return button;
    return item ? item->findChild<QPushButton *>() : nullptr;
}

// Found by object name; null for a null screen, so callers can pass the result of topOf()
// directly.
QZ_SettingSwitch *switchOf(QWidget *screen)
{
    return screen ? screen->findChild<QZ_SettingSwitch *>(QStringLiteral("controlSwitch")) : nullptr;
}

// Counts a prompt view anywhere below the given widget, whatever its text; save() takes it as the
// sign of success.
bool toastShown(QWidget *in)
{
    return in && !in->findChildren<RVZPromptView *>().isEmpty();
}
} // namespace

QZ_ArrivalMarkReminderDemo::QZ_ArrivalMarkReminderDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                       QObject *parent)
    : QObject(parent)
    , mWindow(window)
    , mScreenshot(std::move(screenshot))
    , mSteps(new QZ_DemoSteps(QStringLiteral("older home-school reminder screens"), std::move(done), this))
{
    mSteps->setBeforeEachStep([window] { QZ_Demo::answerWorldAlerts(window); });
}

void QZ_ArrivalMarkReminderDemo::start()
{
    // Both watches are checked at the start, because the vq18w is needed only after the vq71's
    // screen has been shown and closed.
    if (QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty() || QZ_Demo::watchOf(QStringLiteral("vq18w")).isEmpty()) {
        mSteps->finish(QStringLiteral("no vq71 or vq18w bound"));
        return;
    }
    openStatus(QStringLiteral("vq71"), [this] { showUnset(); });
}

// The status screen, opened by name as the selected watch's, in a flow of its own.
void QZ_ArrivalMarkReminderDemo::openStatus(const QString &productId, std::function<void()> then)
{
    // The current device is set before the screen is created, because the screen is not told its
    // watch in any other way here.
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(QZ_Demo::watchOf(productId));
    auto *status = QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_ArrivalMarkReminderViewController"));
    mFlow = new QZ_NavigationController(status);
    mFlow->presentIn(mWindow);
    // The continuation runs only once the status screen is on top of the new flow, so it can use
    // topOf() straight away.
    mSteps->waitFor(QStringLiteral("the status screen"), [this] { return QZ_Demo::topOf<Status>(mFlow) != nullptr; }, std::move(then));
}

void QZ_ArrivalMarkReminderDemo::closeStatus()
{
    if (mFlow)
        mFlow->dismissViewController();
}

void QZ_ArrivalMarkReminderDemo::showUnset()
{
    mScreenshot(QStringLiteral("310-older-reminder-not-set.png"));
    closeStatus();
    // The vq18w's home and school marks, read into its configuration.
    HomeSchoolReminderManager::shareManager()->socketCallQueryHSMinder(QZ_Demo::watchOf(QStringLiteral("vq18w")).value(QStringLiteral("wearID")));
    // The query is answered later: the optional stays empty until a configuration for this IMEI is
    // stored, and only then does the status screen open, so that it has a reminder to show.
    const QString imei = QZ_Demo::watchOf(QStringLiteral("vq18w")).value(QStringLiteral("imei")).toString();
    mSteps->waitFor(QStringLiteral("the vq18w's reminder"),
                    [imei] { return HomeSchoolReminderManager::shareManager()->getConfigDicByImei(imei).has_value(); },
                    [this] { openStatus(QStringLiteral("vq18w"), [this] { showSettings(); }); });
}

void QZ_ArrivalMarkReminderDemo::showSettings()
{
    mScreenshot(QStringLiteral("311-older-reminder-status.png"));
    // The first right bar button of the status screen leads to the settings; on the settings
    // screen, the same helper finds the button that saves.
    if (QPushButton *settings = rightButton(QZ_Demo::topOf<Status>(mFlow)))
        settings->click();
    mSteps->waitFor(QStringLiteral("the settings screen"), [this] { return QZ_Demo::topOf<Settings>(mFlow) != nullptr; }, [this] {
        mScreenshot(QStringLiteral("312-older-reminder-settings.png"));
        pickHome();
    });
}

void QZ_ArrivalMarkReminderDemo::pickHome()
{
    // 1001 is the row for the home place; 1005 and 1006 below are the leaving time and the
    // weekdays.
    if (Settings *settings = QZ_Demo::topOf<Settings>(mFlow))
        settings->rowButton(1001)->click();
    // Being on top is not enough: the address may arrive after the picker opens, and the shot and
    // the save should have it.
    mSteps->waitFor(QStringLiteral("the place picker"), [this] {
        auto *picker = QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(mFlow);
        return picker && !picker->formattedAddress().isEmpty();
    }, [this] {
        mScreenshot(QStringLiteral("313-older-reminder-home-picker.png"));
        if (auto *picker = QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(mFlow))
            picker->saveButton()->click();
        // Saving has to bring the settings back on top, as pickTime() clicks one of their rows.
        mSteps->waitFor(QStringLiteral("the settings again"), [this] { return QZ_Demo::topOf<Settings>(mFlow) != nullptr; },
                        [this] { pickTime(); });
    });
}

void QZ_ArrivalMarkReminderDemo::pickTime()
{
    if (Settings *settings = QZ_Demo::topOf<Settings>(mFlow))
        settings->rowButton(1005)->click();
    // The picker slides up from below, so the wait ends when its lower edge is inside the screen.
    // With a screen 640 high and a picker 240 high, y = 500 gives 740 and waits; y = 400 gives 640
    // and passes.
    mSteps->waitFor(QStringLiteral("the leaving-time picker"), [this] {
        Settings *settings = QZ_Demo::topOf<Settings>(mFlow);
        return settings && settings->shownTimePicker() && settings->shownTimePicker()->y() + settings->shownTimePicker()->height() <= settings->height();
    }, [this] {
        mScreenshot(QStringLiteral("314-older-reminder-time-picker.png"));
        pickDays();
    });
}

// Monday to Friday on the weekday sheet: a tap on each row that differs.
void QZ_ArrivalMarkReminderDemo::pickDays()
{
    Settings *settings = QZ_Demo::topOf<Settings>(mFlow);
    if (!settings) {
        mSteps->finish(QStringLiteral("the settings screen left"));
        return;
    }
    settings->rowButton(1006)->click();
    mSteps->later([this] {
        // Looked up again, since the screen may have left during the pause.
        Settings *settings = QZ_Demo::topOf<Settings>(mFlow);
        if (!settings)
            return mSteps->finish(QStringLiteral("the settings screen left"));
        GVXMedicationRemindActionSheetView *sheet = settings->weekSheet();
        // Days are numbered from Sunday as "1", one more than the row, so Monday to Friday are "2"
        // to "6", in rows 1 to 5.
        const QStringList schoolDays{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
        for (int row = 0; row < 7; ++row) {
            const QString day = QString::number(row + 1);
            // A click toggles a row, so only rows whose state differs from the wanted one are
            // clicked. With "1" and "2" ticked, row 0 is cleared, row 1 is left, rows 2 to 5 are
            // ticked and row 6 is left.
            if (sheet->checkRowArray().contains(day) != schoolDays.contains(day)) {
                // Emitting clicked() with the row's index runs the sheet's handler without a mouse
                // event.
                QListWidget *list = sheet->mainTableView();
                emit list->clicked(list->model()->index(row, 0));
            }
        }
        mScreenshot(QStringLiteral("315-older-reminder-school-days.png"));
        sheet->addButton()->click();
        mSteps->later([this] { save(); });
    });
}

void QZ_ArrivalMarkReminderDemo::save()
{
    Settings *settings = QZ_Demo::topOf<Settings>(mFlow);
    if (QPushButton *saveButton = rightButton(settings))
        saveButton->click();
    // The status screen on top shows only that the settings closed; the toast on it is taken as
    // the sign of the save.
    mSteps->waitFor(QStringLiteral("the saved reminder"), [this] {
        Status *status = QZ_Demo::topOf<Status>(mFlow);
        return status && toastShown(status);
    }, [this] {
        mScreenshot(QStringLiteral("316-older-reminder-saved.png"));
        switchOffAndOn();
    });
}

// Off (U_LOC_MARK 8032) and on again; the engine has the watch locate itself after each.
void QZ_ArrivalMarkReminderDemo::switchOffAndOn()
{
    Status *status = QZ_Demo::topOf<Status>(mFlow);
    // Clicked only while on, because a click on a switch that is already off would turn the
    // reminder on.
    if (QZ_SettingSwitch *toggle = switchOf(status); toggle && toggle->isChecked())
        toggle->click();
    // Both the switch and the stored configuration must say off: the switch can change before the
    // stored value does. A missing configuration keeps the wait going.
    mSteps->waitFor(QStringLiteral("the reminder off"), [this] {
        QZ_SettingSwitch *toggle = switchOf(QZ_Demo::topOf<Status>(mFlow));
        const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("imei")).toString();
        const auto stored = HomeSchoolReminderManager::shareManager()->getConfigDicByImei(imei);
        return toggle && !toggle->isChecked() && stored && !stored->value(QStringLiteral("onoff")).toBool();
    }, [this] {
        mScreenshot(QStringLiteral("317-older-reminder-off.png"));
        if (QZ_SettingSwitch *toggle = switchOf(QZ_Demo::topOf<Status>(mFlow)))
            toggle->click();
        // The pause gives the question time to appear; if none comes, the wait below starts
        // directly.
        mSteps->later([this] {
            // The watch may not locate continuously yet: the question is answered "确定".
            if (QZ_CustomTitleAlertView *question = QZ_Demo::shownAlert(mWindow, "家校提醒开启同时需要您开启手表连续定位,确定开启吗?");
                question && question->buttons().size() > 1)
                question->buttons().at(1)->click();
            // Here the stored value alone decides, as the switch may already look on while the
            // question is open.
            mSteps->waitFor(QStringLiteral("the reminder on"), [this] {
                const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("imei")).toString();
                const auto stored = HomeSchoolReminderManager::shareManager()->getConfigDicByImei(imei);
                return stored && stored->value(QStringLiteral("onoff")).toBool();
            }, [this] {
                mScreenshot(QStringLiteral("318-older-reminder-on.png"));
                closeStatus();
                // One more pause after the dismissal, so the flow is closing before done() runs.
                mSteps->later([this] { mSteps->finish(); });
            });
        });
    });
}
