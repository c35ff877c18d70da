/*
 * Walks through the administered device's contacts and plans: it adds one contact, looks at an
 * existing plan's weekday sheet, adds one plan and returns to the home tab. Each stage waits on
 * mSteps for a screen to reach the top of the navigation stack and starts the next stage from the
 * continuation. An added item is recognised by its list growing past a count stored in a member
 * before the save. Screens are mostly fetched again from the navigation in each lambda, because
 * pushes and pops happen between steps.
 */
#include "QZ_SecondFamilyContactsPlansDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27AddContactViewController.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27ContactListViewController.h"
#include "QZ_RX27PlanAddViewController.h"
#include "QZ_RX27PlanViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QLineEdit>
#include <QPushButton>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
// The tag of the home grid's button that opens the plan list.
constexpr int kPlansTag = 2207;
// The demo world's second plan by time: 晨读 at 08:00, Monday to Friday.
constexpr int kWeekdayPlanRow = 1;

// Finds the device's own map among the home tab's entries, for handing to a screen. Gives an empty
// map when there is no home tab or no entry has the administered imei; openContacts() tests for
// that.
QVariantMap administeredDevice(QWidget *window)
{
    QZ_MainViewController *tab = Home::home(window);
    for (const QVariant &entry : tab ? tab->mWearArray() : QVariantList()) {
        if (QZ_HomeDeviceEntries::imei(entry.toMap()) == Home::kAdministered)
            return QZ_HomeDeviceEntries::value(entry.toMap());
    }
    return {};
}
} // namespace

QZ_SecondFamilyContactsPlansDemo::QZ_SecondFamilyContactsPlansDemo(QWidget *window, Screenshot screenshot,
                                                                   std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("second-family contacts and plans"), std::move(done), this))
{
    // Keeps the demo world's alerts from covering the screens that are shot.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

void QZ_SecondFamilyContactsPlansDemo::start()
{
    // Later stages use the navigation without testing it again, so the run ends here if it is
    // missing.
    if (!Home::home(mWindow) || !Home::navigation(mWindow)) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    Home::showHomeTab(mWindow);
    mSteps->waitFor(QStringLiteral("the administered device's page"), [this] { return Home::selectAdministeredDevice(mWindow); },
                    [this] { openContacts(); });
}

void QZ_SecondFamilyContactsPlansDemo::openContacts()
{
    const QVariantMap device = administeredDevice(mWindow);
    // The factory builds the screen from its class name, with the device passed under the key
    // "device", as a tap on the grid cannot open it.
    QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_RX27ContactListViewController"), {{QStringLiteral("device"), device}});
    if (device.isEmpty() || !screen) {
        // The screen may have been built although the device is empty. It has not been pushed yet,
        // so it is deleted here; deleting null does nothing.
        delete screen;
        mSteps->finish(QStringLiteral("no contact list for the administered device"));
        return;
    }
    Home::navigation(mWindow)->pushViewController(screen);
    mSteps->waitFor(
        QStringLiteral("the contact list"),
        [this] {
            auto *list = QZ_Demo::topOf<QZ_RX27ContactListViewController>(Home::navigation(mWindow));
            // Being on top is not enough for the shot: the list must have rows and must no longer
            // hold a request handler.
            return list && !list->mContactArr().isEmpty() && !list->mHttpHandler();
        },
        [this] {
            mScreenshot(QStringLiteral("360-rx27-contacts.png"));
            addContact();
        });
}

void QZ_SecondFamilyContactsPlansDemo::addContact()
{
    auto *list = QZ_Demo::topOf<QZ_RX27ContactListViewController>(Home::navigation(mWindow));
    // Read before the add screen opens, so that the new contact is not in it. With 3 contacts now,
    // the wait after the save needs at least 4.
    mContactCount = int(list->mContactArr().size());
    QZ_DemoPointer::tap(list->mAddBtn());
    mSteps->waitFor(
        QStringLiteral("the add-contact screen"),
        [this] { return QZ_Demo::topOf<QZ_RX27AddContactViewController>(Home::navigation(mWindow)); },
        [this] {
            auto *add = QZ_Demo::topOf<QZ_RX27AddContactViewController>(Home::navigation(mWindow));
            QZ_Demo::type(add, "mNameFiled", QStringLiteral("姑姑"));
            QZ_Demo::type(add, "mPhoneFiled", QStringLiteral("13900001111"));
            mScreenshot(QStringLiteral("361-rx27-add-contact.png"));
            QZ_DemoPointer::tap(add->mSaveBtn());
            mSteps->waitFor(
                QStringLiteral("the new contact listed"),
                [this] {
                    // The lookup gives the list only when it is on top again, so this also waits
                    // for the add screen to close.
                    auto *shown = QZ_Demo::topOf<QZ_RX27ContactListViewController>(Home::navigation(mWindow));
                    return shown && shown->mContactArr().size() > mContactCount && !shown->mHttpHandler();
                },
                [this] {
                    mScreenshot(QStringLiteral("362-rx27-contact-added.png"));
                    openPlans();
                });
        });
}

void QZ_SecondFamilyContactsPlansDemo::openPlans()
{
    // Cuts the stack down to its first screen in one go, whatever lies above it, because the plans
    // are reached from the home tab's grid.
    Home::navigation(mWindow)->setViewControllers({Home::navigation(mWindow)->viewControllers().first()});
    mSteps->waitFor(QStringLiteral("back on the home tab"), [this] { return Home::navigation(mWindow)->viewControllers().size() == 1; }, [this] {
        Home::tapGridWhenInSight(mSteps, mWindow, kPlansTag, [this] {
            mSteps->waitFor(
                QStringLiteral("the plan list"),
                [this] {
                    auto *list = QZ_Demo::topOf<QZ_RX27PlanViewController>(Home::navigation(mWindow));
                    // Row 1 is tapped next, so at least two plans must be listed.
                    return list && list->mPlanArr().size() > kWeekdayPlanRow && !list->mHttpHandler();
                },
                [this] {
                    mScreenshot(QStringLiteral("363-rx27-plans.png"));
                    showWeekdays();
                });
        });
    });
}

void QZ_SecondFamilyContactsPlansDemo::showWeekdays()
{
    auto *list = QZ_Demo::topOf<QZ_RX27PlanViewController>(Home::navigation(mWindow));
    // Taken before the new plan exists. The visit to this plan's editor does not add to it, as the
    // editor is left without saving.
    mPlanCount = int(list->mPlanArr().size());
    QZ_DemoPointer::tap(list->cellForRow(kWeekdayPlanRow));
    mSteps->waitFor(
        QStringLiteral("the plan's editor"), [this] { return QZ_Demo::topOf<QZ_RX27PlanAddViewController>(Home::navigation(mWindow)); },
        [this] {
            // The lambdas below keep this pointer, so nothing may close the editor before
            // naviBackBtnAction() does.
            auto *editor = QZ_Demo::topOf<QZ_RX27PlanAddViewController>(Home::navigation(mWindow));
            QZ_DemoPointer::tap(editor->mRepeatBtn());
            mSteps->waitFor(
                QStringLiteral("the weekday sheet"),
                [editor] {
                    // The sheet is ready when its actual geometry matches frame() and that frame
                    // starts above the editor's bottom edge. In an editor 800 high, a frame top of
                    // 500 passes and one of 800 does not.
                    GVXMedicationRemindActionSheetView *sheet = editor->mSelectRepeatView();
                    return sheet && sheet->geometry() == sheet->frame() && sheet->frame().top() < editor->height();
                },
                [this, editor] {
                    mScreenshot(QStringLiteral("364-rx27-plan-weekdays.png"));
                    // The sheet is cancelled first and the editor then left by its back action, so
                    // the demo world's plan keeps its weekdays.
                    QZ_DemoPointer::tap(editor->mSelectRepeatView()->cancelButton());
                    editor->naviBackBtnAction();
                    addPlan();
                });
        });
}

void QZ_SecondFamilyContactsPlansDemo::addPlan()
{
    mSteps->waitFor(
        QStringLiteral("back on the plan list"),
        [this] {
            auto *list = QZ_Demo::topOf<QZ_RX27PlanViewController>(Home::navigation(mWindow));
            return list && !list->mHttpHandler();
        },
        [this] {
            // Used without a null test because the condition above has just found this list on
            // top.
            QZ_DemoPointer::tap(QZ_Demo::topOf<QZ_RX27PlanViewController>(Home::navigation(mWindow))->mAddBtn());
            mSteps->waitFor(
                QStringLiteral("a new plan's editor"),
                [this] { return QZ_Demo::topOf<QZ_RX27PlanAddViewController>(Home::navigation(mWindow)); },
                [this] {
                    auto *editor = QZ_Demo::topOf<QZ_RX27PlanAddViewController>(Home::navigation(mWindow));
                    QZ_Demo::type(editor, "mNameField", QStringLiteral("练琴"));
                    QZ_DemoPointer::tap(editor->mTimeBtn());
                    mSteps->waitFor(
                        QStringLiteral("the time panel"),
                        [editor] {
                            // The flag alone could hold while the panel is still moving, so its
                            // position is checked too: in an editor 800 high, a panel 260 high
                            // must stand at y = 540.
                            QZ_PickerPanel *panel = editor->mDatePickerBackView();
                            return panel->isUp() && panel->y() == editor->height() - panel->height();
                        },
                        [this] {
                            mScreenshot(QStringLiteral("365-rx27-plan-time.png"));
                            // No time is picked in the panel; the plan is saved with the time the
                            // editor already holds.
                            savePlan();
                        });
                });
        });
}

// Saves from the editor that addPlan() left open. Success is judged by the list: it must be on
// top, hold no request handler and be longer than mPlanCount, so 2 plans before means at least 3
// now.
void QZ_SecondFamilyContactsPlansDemo::savePlan()
{
    auto *editor = QZ_Demo::topOf<QZ_RX27PlanAddViewController>(Home::navigation(mWindow));
    QZ_DemoPointer::tap(editor->mSaveBtn());
    mSteps->waitFor(
        QStringLiteral("the new plan listed"),
        [this] {
            auto *list = QZ_Demo::topOf<QZ_RX27PlanViewController>(Home::navigation(mWindow));
            return list && list->mPlanArr().size() > mPlanCount && !list->mHttpHandler();
        },
        [this] {
            mScreenshot(QStringLiteral("366-rx27-plan-added.png"));
            backToRoot();
        });
}

void QZ_SecondFamilyContactsPlansDemo::backToRoot()
{
    // Leaves just the home screen on the stack before finish() ends the run, so whatever follows
    // does not start on top of the plan list.
    Home::navigation(mWindow)->setViewControllers({Home::navigation(mWindow)->viewControllers().first()});
    mSteps->finish();
}
