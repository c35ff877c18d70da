/*
 * Walks through the anti-addiction settings and the habit screens of the administered device,
 * taking a screenshot at each stage. Control passes along a chain: each method taps something,
 * hands QZ_DemoSteps a condition to poll, and the continuation calls the next method. Screens are
 * mostly looked up again from the home tab's navigation stack, so a method expects its own screen
 * on top when it is called. The settings part must be back at the stack's root before the habits
 * part taps the grid again. The last step cuts the stack to its root and finishes the steps, as a
 * missing screen or row does earlier with a reason.
 */
#include "QZ_SecondFamilyHabitsDemo.h"

#include "QZ_AddBtnTableViewCell.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27AddCustomHabitViewController.h"
#include "QZ_RX27HabitListViewController.h"
#include "QZ_RX27HabitSubListViewController.h"
#include "QZ_RX27SettingViewController.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ShortcutButton.h"
#include "RVZPromptView.h"

#include <QLineEdit>
#include <algorithm>
#include <QPushButton>
#include <QList>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
// The place of the administered device's editable habit category.
constexpr int kEditableCategory = 2;
} // namespace

// The steps object is a child of this one and takes over the done callback, so finishing the steps
// is what ends the tour.
QZ_SecondFamilyHabitsDemo::QZ_SecondFamilyHabitsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                     QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("second-family habits"), std::move(done), this))
{
    // Alerts raised by the demo world are answered ahead of the steps, so that they do not cover
    // the screen the next tap is meant for.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

// Hidden prompts may still be children of the window, so visibility is tested and not mere
// existence. Without a window the list is empty and the answer is false.
bool QZ_SecondFamilyHabitsDemo::toastShows() const
{
    const auto prompts = mWindow ? mWindow->findChildren<RVZPromptView *>() : QList<RVZPromptView *>();
    return std::any_of(prompts.cbegin(), prompts.cend(), [](RVZPromptView *prompt) { return prompt->isVisible(); });
}

void QZ_SecondFamilyHabitsDemo::start()
{
    // The later steps use the navigation controller without testing it, so the tour ends here when
    // there is none.
    if (!Home::home(mWindow) || !Home::navigation(mWindow)) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    Home::showHomeTab(mWindow);
    // Selecting the device is the condition itself: it is retried until the strip lists the
    // device, and the grid is tapped only after that.
    mSteps->waitFor(QStringLiteral("the administered device's page"), [this] { return Home::selectAdministeredDevice(mWindow); }, [this] {
        Home::tapGridWhenInSight(mSteps, mWindow, 2204, [this] {
            mSteps->waitFor(
                QStringLiteral("the loaded anti-addiction set"),
                [this] {
                    auto *screen = QZ_Demo::topOf<QZ_RX27SettingViewController>(Home::navigation(mWindow));
                    // An enabled save button is taken as the sign that the settings have loaded;
                    // the screen being on top is not enough for the screenshot.
                    return screen && screen->mSaveBtn()->isEnabled();
                },
                [this] {
                    mScreenshot(QStringLiteral("270-rx27-anti-addiction.png"));
                    showTimePanel();
                });
        });
    });
}

// Expects the settings screen on top. Opens the start time's panel, photographs it and closes it
// again before saving.
void QZ_SecondFamilyHabitsDemo::showTimePanel()
{
    auto *screen = QZ_Demo::topOf<QZ_RX27SettingViewController>(Home::navigation(mWindow));
    QZ_DemoPointer::tap(screen->mStartTimeBtn());
    mSteps->waitFor(
        QStringLiteral("the time panel"),
        [screen] {
            QZ_PickerPanel *panel = screen->mDatePickerBackView();
            // Being up is not enough, since the panel may still be sliding. It rests when its
            // bottom edge meets the screen's: with a screen 800 high and a panel 300 high, at y =
            // 500.
            return panel && panel->isUp() && panel->y() == screen->height() - panel->height();
        },
        [this, screen] {
            mScreenshot(QStringLiteral("271-rx27-time-panel.png"));
            QZ_DemoPointer::tap(screen->mDatePickerBackView()->closeButton());
            // The panel is gone once its top has reached the screen's bottom edge, y = 800 on a
            // screen 800 high. Saving earlier could put the tap on a panel still on its way down.
            mSteps->waitFor(QStringLiteral("the time panel gone"),
                            [screen] { return screen->mDatePickerBackView()->y() == screen->height(); },
                            [this] { save(); });
        });
}

// The screen is looked up again because it may have left the stack while the panel was closing.
void QZ_SecondFamilyHabitsDemo::save()
{
    auto *screen = QZ_Demo::topOf<QZ_RX27SettingViewController>(Home::navigation(mWindow));
    if (!screen) {
        mSteps->finish(QStringLiteral("the anti-addiction screen went"));
        return;
    }
    QZ_DemoPointer::tap(screen->mSaveBtn());
    mSteps->waitForAlert(QStringLiteral("the save's success"), "设置成功", [this] {
        mScreenshot(QStringLiteral("272-rx27-setting-saved.png"));
        // The success alert is dismissed only after its screenshot, and before the next wait,
        // which expects the settings screen to have left the stack.
        QZ_Demo::dismissAlerts(mWindow);
        openHabits();
    });
}

void QZ_SecondFamilyHabitsDemo::openHabits()
{
    // One controller on the stack means the home tab's root shows. This tour does not pop the
    // settings screen itself; it waits for it to go.
    mSteps->waitFor(QStringLiteral("back on the home tab"), [this] { return Home::navigation(mWindow)->viewControllers().size() == 1; }, [this] {
        Home::tapGridWhenInSight(mSteps, mWindow, 2205, [this] {
            mSteps->waitFor(
                QStringLiteral("the habit categories"),
                [this] {
                    auto *list = QZ_Demo::topOf<QZ_RX27HabitListViewController>(Home::navigation(mWindow));
                    // The category is addressed by index, so the list needs more rows than that
                    // index: with index 2, at least three.
                    return list && list->mHabitsTableview()->rowCount() > kEditableCategory;
                },
                [this] {
                    mScreenshot(QStringLiteral("273-rx27-habit-categories.png"));
                    openEditableCategory();
                });
        });
    });
}

void QZ_SecondFamilyHabitsDemo::openEditableCategory()
{
    auto *list = QZ_Demo::topOf<QZ_RX27HabitListViewController>(Home::navigation(mWindow));
    QZ_DemoPointer::tap(list->mHabitsTableview()->cellForRow(kEditableCategory));
    mSteps->waitFor(
        QStringLiteral("the editable category"),
        [this] {
            auto *habits = QZ_Demo::topOf<QZ_RX27HabitSubListViewController>(Home::navigation(mWindow));
            // The check on isEditable, besides the screen's type, keeps the tour from going on in
            // a category that offers no row for adding.
            return habits && habits->isEditable();
        },
        [this] {
            mScreenshot(QStringLiteral("274-rx27-editable-habits.png"));
            addHabit();
        });
}

// Relies on the add button sitting in the list's last row. That row is scrolled to first, since
// the list recycles its cells and the row may lie out of sight.
void QZ_SecondFamilyHabitsDemo::addHabit()
{
    auto *habits = QZ_Demo::topOf<QZ_RX27HabitSubListViewController>(Home::navigation(mWindow));
    QZ_RecycledRowList *rows = habits->mHabitsTableview();
    rows->scrollToRow(rows->rowCount() - 1);
    auto *addRow = qobject_cast<QZ_AddBtnTableViewCell *>(rows->cellForRow(rows->rowCount() - 1));
    // The cast gives null both when the row has no cell and when its cell is of another kind;
    // either way there is no button to tap.
    if (!addRow) {
        mSteps->finish(QStringLiteral("no add row"));
        return;
    }
    QZ_DemoPointer::tap(addRow->mAddBtn());
    mSteps->waitFor(QStringLiteral("the add screen"), [this] { return QZ_Demo::topOf<QZ_RX27AddCustomHabitViewController>(Home::navigation(mWindow)); }, [this, habits] {
        auto *add = QZ_Demo::topOf<QZ_RX27AddCustomHabitViewController>(Home::navigation(mWindow));
        QZ_Demo::type(add, "mNameField", QStringLiteral("睡前整理玩具"));
        mScreenshot(QStringLiteral("275-rx27-add-habit.png"));
        // Counted before the save is tapped, so that the new habit shows as growth: with 4 habits
        // before, the wait needs at least 5.
        const int before = int(habits->mHabitsListArr().size());
        QZ_DemoPointer::tap(add->mSaveBtn());
        mSteps->waitFor(QStringLiteral("the new habit's row"),
                        [this, habits, before] {
                            // Three things must hold: the same habit list is on top again, it has
                            // grown, and no toast is visible. The last matters because sendHabit
                            // takes any visible toast as its success, and one left over from the
                            // save would end that wait at once.
                            return Home::navigation(mWindow)->topViewController() == habits && habits->mHabitsListArr().size() > before
                                   && !toastShows();
                        },
                        [this, habits] { sendHabit(habits); });
    });
}

// Sends the habit in the first row, which need not be the one just added. The list was scrolled to
// its end for the add row, so it is brought back to the top before the cell is tapped.
void QZ_SecondFamilyHabitsDemo::sendHabit(QZ_RX27HabitSubListViewController *habits)
{
    habits->mHabitsTableview()->scrollToRow(0);
    QZ_DemoPointer::tap(habits->mHabitsTableview()->cellForRow(0));
    mSteps->waitFor(QStringLiteral("the habit sent"), [this] { return toastShows(); }, [this] {
        mScreenshot(QStringLiteral("276-rx27-habit-sent.png"));
        // Keeping just the first controller drops the habit screens in one go and leaves the home
        // tab at its root for whatever done() starts.
        Home::navigation(mWindow)->setViewControllers({Home::navigation(mWindow)->viewControllers().first()});
        mSteps->finish();
    }, QZ_DemoSteps::kAttempts);
}
