/*
 * Plays a tour through the administered device's anti-addiction settings and then its habits,
 * taking screenshots on the way. The shared home-tab steps open both screens from the function
 * grid; between them the tour waits for the navigation stack to be back at its root. Each step
 * finds its screen anew through topHabitsScreen(), and the waits read loaded data, panel positions
 * and toasts, so that a tap or shot comes only when the screen is ready for it. The habit count
 * taken before the add is the one value passed between steps.
 */
#include "QZ_SecondFamilyHabitsDemo.h"

#include "QZ_AddBtnTableViewCell.h"
#include "QZ_Demo.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27AddCustomHabitViewController.h"
#include "QZ_RX27HabitListViewController.h"
#include "QZ_RX27HabitSubListViewController.h"
#include "QZ_RX27SettingViewController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "RVZPromptView.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
// These tags travel through the home-tab steps to the grid's buttonForTag(). They must match the
// tags of the device page's buttons, or the wait for the button to be in sight is never met.
constexpr int kAntiAddictionTag = 2204;
constexpr int kHabitsTag = 2205;
// The place of the administered device's editable habit category.
constexpr int kEditableCategory = 2;

// Steps call this each time instead of keeping a screen pointer, since screens come and go while
// the tour runs. The callers take null to mean that this kind of screen is not on top at the
// moment.
template<class Screen>
Screen *topHabitsScreen(QWidget *window)
{
    return QZ_Demo::topOf<Screen>(Home::navigation(window));
}

// Counts a visible prompt of any text, so it cannot tell one toast from another. A step that waits
// for a new toast must therefore first see the old one gone.
bool toastShows(QWidget *window)
{
    const auto prompts = window->findChildren<RVZPromptView *>();
    return std::any_of(prompts.cbegin(), prompts.cend(), [](RVZPromptView *prompt) { return prompt->isVisible(); });
}

QZ_RecycledRowList *habitRows(QWidget *window)
{
    auto *habits = topHabitsScreen<QZ_RX27HabitSubListViewController>(window);
    return habits ? habits->mHabitsTableview() : nullptr;
}

// The picker panel of the anti-addiction screen, and whether it stands wholly up (else wholly down).
bool timePanelAt(QWidget *window, bool up)
{
    auto *screen = topHabitsScreen<QZ_RX27SettingViewController>(window);
    QZ_PickerPanel *panel = screen ? screen->mDatePickerBackView() : nullptr;
    // With no panel, or no such screen on top, the answer is "down": a wait for the panel to go is
    // met, and a wait for it to come is not.
    if (!panel)
        return !up;
    // Comparing exact positions leaves out the slide between them. On a screen 800 high with a
    // panel of 260, up means y = 540 and down means y = 800; at 600 both questions get false.
    return up ? panel->isUp() && panel->y() == screen->height() - panel->height() : panel->y() == screen->height();
}
} // namespace

// The order matters in two places. After the save's alert is answered the tour taps no back button
// but waits for a stack of one screen, so it relies on the settings screen closing itself. The
// habits button is then tapped without choosing the device again, because the administered one is
// still selected in the strip.
QZ_DemoTour QZ_SecondFamilyHabitsDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // The steps run after this function has returned, so the count cannot be a local variable. The
    // step that writes it and the wait that reads it share ownership through their captures.
    const auto habitsBefore = std::make_shared<qsizetype>(0);
    return QZ_DemoTour(QStringLiteral("second-family habits"))
        .require(QStringLiteral("a home tab"), [window] { return Home::home(window) && Home::navigation(window); })
        .append(Home::showHomeTabSteps(window))
        .append(Home::tapAdministeredGrid(window, kAntiAddictionTag, QStringLiteral("the anti-addiction button")))
        .waitFor(QStringLiteral("the loaded anti-addiction set"),
                 [window] {
                     // The save button being enabled is taken as the sign that the settings have
                     // arrived; a shot on the screen's mere appearance could show it unfilled.
                     auto *screen = topHabitsScreen<QZ_RX27SettingViewController>(window);
                     return screen && screen->mSaveBtn()->isEnabled();
                 })
        .shoot(QStringLiteral("270-rx27-anti-addiction.png"))
        .tap(QStringLiteral("the start time"),
             [window]() -> QWidget * {
                 auto *screen = topHabitsScreen<QZ_RX27SettingViewController>(window);
                 return screen ? screen->mStartTimeBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the time panel"), [window] { return timePanelAt(window, true); })
        .shoot(QStringLiteral("271-rx27-time-panel.png"))
        .tap(QStringLiteral("the time panel's close button"),
             [window]() -> QWidget * {
                 auto *screen = topHabitsScreen<QZ_RX27SettingViewController>(window);
                 return screen && screen->mDatePickerBackView() ? screen->mDatePickerBackView()->closeButton() : nullptr;
             })
        .waitFor(QStringLiteral("the time panel gone"), [window] { return timePanelAt(window, false); })
        .tap(QStringLiteral("\"保存\""),
             [window]() -> QWidget * {
                 auto *screen = topHabitsScreen<QZ_RX27SettingViewController>(window);
                 return screen ? screen->mSaveBtn() : nullptr;
             })
        .waitForAlert(QStringLiteral("the save's success"), "设置成功")
        .shoot(QStringLiteral("272-rx27-setting-saved.png"))
        .answerAlert(QStringLiteral("the success alert's button"), "设置成功", 0)
        .waitFor(QStringLiteral("back on the home tab"), [window] { return Home::navigation(window)->viewControllers().size() == 1; })
        .append(Home::tapGridSteps(window, kHabitsTag, QStringLiteral("the habits button")))
        .waitFor(QStringLiteral("the habit categories"),
                 [window] {
                     auto *list = topHabitsScreen<QZ_RX27HabitListViewController>(window);
                     // The category index starts at zero, so index 2 needs at least three rows
                     // before the list can be scrolled to it and tapped.
                     return list && list->mHabitsTableview()->rowCount() > kEditableCategory;
                 })
        .shoot(QStringLiteral("273-rx27-habit-categories.png"))
        .append(Home::rowIntoSight(
            [window]() -> QZ_RecycledRowList * {
                auto *list = topHabitsScreen<QZ_RX27HabitListViewController>(window);
                return list ? list->mHabitsTableview() : nullptr;
            },
            [] { return kEditableCategory; }, QStringLiteral("the editable category")))
        .tap(QStringLiteral("the editable category"),
             [window]() -> QWidget * {
                 auto *list = topHabitsScreen<QZ_RX27HabitListViewController>(window);
                 // The list recycles its cells, and a row out of sight may have none. The strokes
                 // before this tap make sure that the category has a cell.
                 return list ? list->mHabitsTableview()->cellForRow(kEditableCategory) : nullptr;
             })
        .waitFor(QStringLiteral("the editable category's habits"),
                 [window] {
                     auto *habits = topHabitsScreen<QZ_RX27HabitSubListViewController>(window);
                     return habits && habits->isEditable();
                 })
        .shoot(QStringLiteral("274-rx27-editable-habits.png"))
        .append(Home::rowIntoSight([window] { return habitRows(window); },
                                   [window] { return habitRows(window) ? habitRows(window)->rowCount() - 1 : 0; },
                                   QStringLiteral("the add row")))
        .act(QStringLiteral("the habits counted"),
             [window, habitsBefore] {
                 // The count must be taken before the add button is tapped, as the wait after the
                 // save compares against it: with 4 habits now, that wait needs at least 5.
                 auto *habits = topHabitsScreen<QZ_RX27HabitSubListViewController>(window);
                 *habitsBefore = habits ? habits->mHabitsListArr().size() : 0;
             })
        .tap(QStringLiteral("the add row's button"),
             [window]() -> QWidget * {
                 QZ_RecycledRowList *rows = habitRows(window);
                 // The add row is the last one in the table. The cast gives null for a cell of
                 // another type, so a habit's cell is not mistaken for it.
                 auto *addRow = rows ? qobject_cast<QZ_AddBtnTableViewCell *>(rows->cellForRow(rows->rowCount() - 1)) : nullptr;
                 return addRow ? addRow->mAddBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the add screen"), [window] { return topHabitsScreen<QZ_RX27AddCustomHabitViewController>(window) != nullptr; })
        .type(QStringLiteral("the habit's name"),
              [window]() -> QWidget * {
                  auto *add = topHabitsScreen<QZ_RX27AddCustomHabitViewController>(window);
                  return add ? add->mNameField() : nullptr;
              },
              QStringLiteral("睡前整理玩具"))
        .shoot(QStringLiteral("275-rx27-add-habit.png"))
        .tap(QStringLiteral("the add screen's save button"),
             [window]() -> QWidget * {
                 auto *add = topHabitsScreen<QZ_RX27AddCustomHabitViewController>(window);
                 return add ? add->mSaveBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the new habit's row"),
                 [window, habitsBefore] {
                     auto *habits = topHabitsScreen<QZ_RX27HabitSubListViewController>(window);
                     // Three things must hold: the habit list is on top again, it has grown, and
                     // no toast is showing. The last one guards the wait for "the habit sent"
                     // further down, which a toast left over from the add would satisfy before the
                     // habit was sent at all.
                     return habits && habits->mHabitsListArr().size() > *habitsBefore && !toastShows(window);
                 })
        .append(Home::rowIntoSight([window] { return habitRows(window); }, [] { return 0; }, QStringLiteral("the first habit")))
        .settle(QZ_DemoTour::kPollMsecs) // the toast of the send is the last shot's point
        .tap(QStringLiteral("the first habit"),
             [window]() -> QWidget * { return habitRows(window) ? habitRows(window)->cellForRow(0) : nullptr; })
        .waitFor(QStringLiteral("the habit sent"), [window] { return toastShows(window); })
        .shootWithToast(QStringLiteral("276-rx27-habit-sent.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .append(Home::backToHomeRoot(window));
}
