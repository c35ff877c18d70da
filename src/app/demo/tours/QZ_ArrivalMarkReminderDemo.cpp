/*
 * Builds the tour of the older reminder screens as one chain of named steps, whose lambdas do
 * their work when the tour reaches them. They share a small state object holding the status
 * screen's flow, and each looks up the screen on top of that flow again, since screens come and go
 * between steps. The reminder manager is the second source of truth: the tour waits for the
 * vq18w's entry there before opening its screen, and later checks the switch against it. Each
 * opening selects the watch globally first, and the first flow is closed before the second
 * replaces it in the state.
 */
#include "QZ_ArrivalMarkReminderDemo.h"

#include "GVXCustomActionSheetTableViewCell.h"
#include "GVXMedicationRemindActionSheetView.h"
#include "HomeSchoolReminderManager.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_ArrivalMarkReminderSettingViewController.h"
#include "QZ_ArrivalMarkReminderViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketKeys.h"
#include "RVZPromptView.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {
using Status = QZ_ArrivalMarkReminderViewController;
using Settings = QZ_ArrivalMarkReminderSettingViewController;

// Tags given to the settings screen's rowButton. They have to agree with the tags that screen puts
// on its rows, or a tap finds no row or the wrong one.
constexpr int kHomeRow = 1001;
constexpr int kLeaveSchoolRow = 1005;
constexpr int kDaysRow = 1006;
// Used both to detect the question and to answer it, so the two calls cannot drift apart in their
// wording.
const char *const kContinuousLocating = "家校提醒开启同时需要您开启手表连续定位,确定开启吗?";

// The status screen's flow of its own.
struct ArrivalMarkTourState {
    // A QPointer turns null when the flow is destroyed, so a step that runs after that sees no
    // flow instead of a dangling pointer. It does not own the flow.
    QPointer<QZ_NavigationController> flow;
};

// Takes the first right bar item: the item itself if it is a button, else the first button found
// inside it. Null when the screen is null, is not a QZ_BaseViewController or has no right item.
QPushButton *rightButton(QWidget *screen)
{
    // The bar holds the button in an item of its own.
    auto *base = qobject_cast<QZ_BaseViewController *>(screen);
    // value(0) gives null for an empty list, where at(0) would be out of range.
    QWidget *item = base ? base->rightBarItems().value(0) : nullptr;
    if (auto *button = qobject_cast<QPushButton *>(item))
        return button;
    return item ? item->findChild<QPushButton *>() : nullptr;
}

// Finds the switch by its object name, so renaming "controlSwitch" in the status screen breaks
// these steps. A null screen is accepted, because the lookups pass on whatever topOf returns.
QZ_SettingSwitch *switchOf(QWidget *screen)
{
    return screen ? screen->findChild<QZ_SettingSwitch *>(QStringLiteral("controlSwitch")) : nullptr;
}

// Goes by the presence of a prompt view below the widget, not by its words, so it tells that a
// toast is there but not which one.
bool toastShown(QWidget *in)
{
    return in && !in->findChildren<RVZPromptView *>().isEmpty();
}

// The selected watch's reminder is stored on or off.
bool storedOn(bool on)
{
    // Asks the manager, not the switch, so a wait on it ends when the setting has been stored and
    // not merely when the switch has moved. With no stored entry, storedOn(true) and
    // storedOn(false) are both false; an entry without "onoff" counts as off.
    const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
    const auto stored = HomeSchoolReminderManager::shareManager()->getConfigDicByImei(imei);
    return stored && stored->value(QStringLiteral("onoff")).toBool() == on;
}

// Empty when no vq18w is bound, which is what the tour's first requirement tests.
QString arrivalVq18wImei()
{
    return QZ_Demo::watchOf(QStringLiteral("vq18w")).value(QZ_SocketKeys::kImei).toString();
}

// The status screen, opened by name as the selected watch's, in a flow of its own.
QZ_DemoTour openStatus(QWidget *window, const std::shared_ptr<ArrivalMarkTourState> &state, const QString &productId)
{
    return QZ_DemoTour(productId)
        .act(QStringLiteral("open the ") + productId + QStringLiteral("'s status screen by name"),
             [window, state, productId] {
                 // The watch is selected before the screen is created: the screen is made from its
                 // name alone, with no watch passed along. storedOn reads the same selection
                 // later.
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(QZ_Demo::watchOf(productId));
                 state->flow = new QZ_NavigationController(
                     QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_ArrivalMarkReminderViewController")));
                 state->flow->presentIn(window);
             })
        .waitFor(QStringLiteral("the status screen"), [state] { return QZ_Demo::topOf<Status>(state->flow) != nullptr; });
}

QZ_DemoTour closeStatus(const std::shared_ptr<ArrivalMarkTourState> &state)
{
    // Does nothing when the flow has already gone, so the step may come after the screen was
    // closed in another way.
    return QZ_DemoTour(QStringLiteral("close"))
        .act(QStringLiteral("close the status screen's flow"), [state] {
            if (state->flow)
                state->flow->dismissViewController();
        });
}

// Monday to Friday on the weekday sheet: a tap on each row that differs.
QZ_DemoTour tickSchoolDays(const std::shared_ptr<ArrivalMarkTourState> &state)
{
    // Built when the tour gets to this step, not with the rest of the chain, because the taps
    // depend on what is ticked at that moment. If the settings are not on top the list stays empty
    // and nothing is tapped.
    QZ_DemoTour taps(QStringLiteral("school days"));
    Settings *settings = QZ_Demo::topOf<Settings>(state->flow);
    if (!settings)
        return taps;
    const QStringList ticked = settings->weekSheet()->checkRowArray();
    const QStringList schoolDays{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                 QStringLiteral("6")};
    // Rows 0 to 6 stand for the days "1" to "7", so "2" to "6" are rows 1 to 5. With "1" and "2"
    // ticked, row 0 is tapped to clear it, row 1 is left alone, rows 2 to 5 are tapped to tick
    // them and row 6 is left alone. Tapping a row that is already right would undo it.
    for (int row = 0; row < 7; ++row) {
        const QString day = QString::number(row + 1);
        if (ticked.contains(day) != schoolDays.contains(day))
            taps.tap(QStringLiteral("the weekday row %1").arg(row), [state, row]() -> QWidget * {
                Settings *shown = QZ_Demo::topOf<Settings>(state->flow);
                return shown ? shown->weekSheet()->cellForRow(row) : nullptr;
            });
    }
    return taps;
}

// The button is looked up by its tag at the time of the tap; null while a screen other than the
// settings is on top.
QZ_DemoTour tapRow(const std::shared_ptr<ArrivalMarkTourState> &state, const QString &what, int tag)
{
    return QZ_DemoTour(what).tap(what, [state, tag]() -> QWidget * {
        Settings *settings = QZ_Demo::topOf<Settings>(state->flow);
        return settings ? settings->rowButton(tag) : nullptr;
    });
}
} // namespace

QZ_DemoTour QZ_ArrivalMarkReminderDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto state = std::make_shared<ArrivalMarkTourState>();
    const auto status = [state] { return QZ_Demo::topOf<Status>(state->flow); };
    const auto settings = [state] { return QZ_Demo::topOf<Settings>(state->flow); };
    return QZ_DemoTour(QStringLiteral("older home-school reminder screens"))
        .require(QStringLiteral("a vq71 and a vq18w bound"),
                 [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty() && !arrivalVq18wImei().isEmpty(); })
        .append(openStatus(window, state, QStringLiteral("vq71")))
        .shoot(QStringLiteral("310-older-reminder-not-set.png"))
        .append(closeStatus(state))
        .act(QStringLiteral("read the vq18w's home and school marks"),
             [] {
                 // The query names the watch by its kWearID, while the stored entry is looked up
                 // by IMEI. The following step waits for that entry, so the status screen opens
                 // with the reminder at hand.
                 HomeSchoolReminderManager::shareManager()->socketCallQueryHSMinder(
                     QZ_Demo::watchOf(QStringLiteral("vq18w")).value(QZ_SocketKeys::kWearID));
             })
        .waitFor(QStringLiteral("the vq18w's reminder"),
                 [] { return HomeSchoolReminderManager::shareManager()->getConfigDicByImei(arrivalVq18wImei()).has_value(); })
        .append(openStatus(window, state, QStringLiteral("vq18w")))
        .shoot(QStringLiteral("311-older-reminder-status.png"))
        .tap(QStringLiteral("\"设置\""), [status] { return rightButton(status()); })
        .waitFor(QStringLiteral("the settings screen"), [settings] { return settings() != nullptr; })
        .shoot(QStringLiteral("312-older-reminder-settings.png"))
        .append(tapRow(state, QStringLiteral("the home row"), kHomeRow))
        .waitFor(QStringLiteral("the place picker"),
                 [state] {
                     // The picker being on top is not enough: an address must be filled in too, so
                     // the picture is not taken before a place is known.
                     auto *picker = QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(state->flow);
                     return picker && !picker->formattedAddress().isEmpty();
                 })
        .shoot(QStringLiteral("313-older-reminder-home-picker.png"))
        .tap(QStringLiteral("the place picker's save"),
             [state]() -> QWidget * {
                 auto *picker = QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(state->flow);
                 return picker ? picker->saveButton() : nullptr;
             })
        .waitFor(QStringLiteral("the settings again"), [settings] { return settings() != nullptr; })
        .append(tapRow(state, QStringLiteral("the leaving-time row"), kLeaveSchoolRow))
        .waitFor(QStringLiteral("the leaving-time picker"),
                 [settings] {
                     Settings *shown = settings();
                     QZ_PickerPanel *picker = shown ? shown->shownTimePicker() : nullptr;
                     // The panel is up once its lower edge lies within the screen. With a screen
                     // 800 high and a panel of 300, y = 800 gives 1100 and the wait goes on; y =
                     // 500 gives 800 and it ends.
                     return picker && picker->y() + picker->height() <= shown->height();
                 })
        .shoot(QStringLiteral("314-older-reminder-time-picker.png"))
        .append(tapRow(state, QStringLiteral("the days row"), kDaysRow))
        .waitFor(QStringLiteral("the weekday sheet up"),
                 [settings] {
                     Settings *shown = settings();
                     // QRect::bottom() is top + height - 1, hence "<" here against "<=" for the
                     // time picker: a sheet resting on the lower edge of a screen 800 high has its
                     // bottom at 799.
                     return shown && shown->weekSheet()->geometry().bottom() < shown->height();
                 })
        .then(QStringLiteral("the school days ticked"), [state] { return tickSchoolDays(state); })
        .shoot(QStringLiteral("315-older-reminder-school-days.png"))
        .tap(QStringLiteral("the sheet's \"添加\""),
             [settings]() -> QWidget * {
                 Settings *shown = settings();
                 return shown ? shown->weekSheet()->addButton() : nullptr;
             })
        .tap(QStringLiteral("\"保存\""), [settings] { return rightButton(settings()); })
        .waitFor(QStringLiteral("the saved reminder"), [status] { return toastShown(status()); })
        .shootWithToast(QStringLiteral("316-older-reminder-saved.png"))
        // Off (U_LOC_MARK 8032) and on again; the engine has the watch locate itself after each.
        .require(QStringLiteral("the reminder on"), [status] { return switchOf(status()) && switchOf(status())->isChecked(); })
        .tap(QStringLiteral("the reminder's switch"), [status] { return switchOf(status()); })
        .waitFor(QStringLiteral("the reminder off"),
                 [status] { return switchOf(status()) && !switchOf(status())->isChecked() && storedOn(false); })
        .shoot(QStringLiteral("317-older-reminder-off.png"))
        .tap(QStringLiteral("the reminder's switch"), [status] { return switchOf(status()); })
        // The watch may not locate continuously yet: the question is answered "确定".
        .then(QStringLiteral("the question about continuous locating, if asked"),
              [window] {
                  // Whether the question came up is known only now, so the answer is built here.
                  // Without the question the tour returned is empty and the chain goes on to wait
                  // for the stored state. Button 1 is the one answered, so there must be at least
                  // two.
                  QZ_DemoTour answer(QStringLiteral("question"));
                  if (QZ_CustomTitleAlertView *question = QZ_Demo::shownAlert(window, kContinuousLocating);
                      question && question->buttons().size() > 1)
                      answer.answerAlert(QStringLiteral("\"确定\" on the question"), kContinuousLocating, 1);
                  return answer;
              })
        .waitFor(QStringLiteral("the reminder on"), [] { return storedOn(true); })
        .shoot(QStringLiteral("318-older-reminder-on.png"))
        .append(closeStatus(state));
}
