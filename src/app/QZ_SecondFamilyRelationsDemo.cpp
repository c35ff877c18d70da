/*
 * Shows the relations of the administered device, approves a waiting guardian, then edits and
 * saves the demo guardian's own relation name. The methods form a chain in which a tap is followed
 * by a polled condition, and its continuation takes the screenshot and makes the next move. Both
 * screens are found by looking at the top of the home tab's navigation stack, so the order of the
 * steps decides which lookup succeeds. Pickers and alerts must be closed before the next tap, or
 * they would receive it. The tour ends by cutting the stack back to its root.
 */
#include "QZ_SecondFamilyRelationsDemo.h"

#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27EditViewController.h"
#include "QZ_RX27RelationTableViewCell.h"
#include "QZ_RX27RelationViewController.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
constexpr int kRelationsTag = 2202;
// The demo world's guardian waiting for the administrator's approval.
const QString kWaiting = QStringLiteral("奶奶");
// Typed into the edit screen and later compared with the relations header, so both steps must use
// this one constant.
const QString kNewRelationName = QStringLiteral("老爸");

// Null while another screen is on top, which the waiting conditions use to tell that the screen
// has not arrived yet.
QZ_RX27RelationViewController *relations(QWidget *window)
{
    return QZ_Demo::topOf<QZ_RX27RelationViewController>(Home::navigation(window));
}

QZ_RX27EditViewController *editScreen(QWidget *window)
{
    return QZ_Demo::topOf<QZ_RX27EditViewController>(Home::navigation(window));
}

// The index serves both the relation array and the table's rows. The first entry with the name
// wins, and -1 means there is none.
int rowOf(QZ_RX27RelationViewController *screen, const QString &name)
{
    const QList<QZ_RX27RelationEntry> &entries = screen->mRelationArray();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).relationshipName == name)
            return i;
    return -1;
}

// Closes an open panel as a tap on its backdrop does.
void tapBackdrop(QZ_PickerPanel *panel)
{
    // A null or lowered panel is left alone. The click goes to the window at the panel's middle,
    // 60 below its top: on a panel 400 wide, its own point (200, 60) mapped to window coordinates.
    if (panel && panel->isUp())
        QZ_DemoPointer::click(panel->window(), panel->mapTo(panel->window(), QPoint(panel->width() / 2, 60)));
}
} // namespace

QZ_SecondFamilyRelationsDemo::QZ_SecondFamilyRelationsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                           QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("second-family relations"), std::move(done), this))
{
    // Runs ahead of the steps so that alerts of the demo world do not stay on top of the screens
    // being driven.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

void QZ_SecondFamilyRelationsDemo::start()
{
    if (!Home::home(mWindow) || !Home::navigation(mWindow)) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    Home::showHomeTab(mWindow);
    // An earlier tour may have left screens on the stack, and the grid can be tapped only when the
    // root shows. The device is therefore chosen after the stack is down to one controller.
    mSteps->waitFor(QStringLiteral("the home tab's root"), [this] { return Home::navigation(mWindow)->viewControllers().size() == 1; },
                    [this] {
                        mSteps->waitFor(QStringLiteral("the administered device's page"),
                                        [this] { return Home::selectAdministeredDevice(mWindow); }, [this] { openRelations(); });
                    });
}

void QZ_SecondFamilyRelationsDemo::openRelations()
{
    // tapGrid is the condition, so polling repeats until the button is under the finger, and the
    // successful poll is the tap. The device is not chosen again here between polls.
    mSteps->waitFor(QStringLiteral("its relations button"), [this] { return Home::tapGrid(mWindow, kRelationsTag); }, [this] {
        mSteps->waitFor(
            QStringLiteral("the relations"),
            [this] {
                QZ_RX27RelationViewController *screen = relations(mWindow);
                // The screen counts as loaded when the waiting guardian is listed, no request
                // handler is held and the edit button exists. The later steps need both the row
                // and the button.
                return screen && rowOf(screen, kWaiting) >= 0 && !screen->mHttpHandler() && screen->mEditBtn();
            },
            [this] {
                mScreenshot(QStringLiteral("350-rx27-relations.png"));
                editAndApprove();
            });
    });
}

// Expects the loaded relations screen on top. The approval is reached through edit mode: the edit
// button first, then the transfer button in the waiting guardian's row, then the question's second
// button.
void QZ_SecondFamilyRelationsDemo::editAndApprove()
{
    QZ_RX27RelationViewController *screen = relations(mWindow);
    QZ_DemoPointer::tap(screen->mEditBtn());
    mSteps->waitFor(QStringLiteral("edit mode"), [this] { return relations(mWindow) && relations(mWindow)->mIsEditing(); }, [this] {
        mScreenshot(QStringLiteral("351-rx27-relations-editing.png"));
        QZ_RX27RelationViewController *screen = relations(mWindow);
        // The row is looked up by name when it is needed, not remembered from the loading step. A
        // missing row or a cell out of sight gives null and ends the tour with a reason.
        auto *cell = qobject_cast<QZ_RX27RelationTableViewCell *>(screen->cellForRow(rowOf(screen, kWaiting)));
        if (!cell) {
            mSteps->finish(QStringLiteral("the waiting guardian's row is not in sight"));
            return;
        }
        QZ_DemoPointer::tap(cell->mTransferBtn());
        mSteps->waitFor(QStringLiteral("the approval's question"), [this] { return QZ_Demo::shownAlert(mWindow, "审批") != nullptr; }, [this] {
            mScreenshot(QStringLiteral("352-rx27-relations-approve.png"));
            QZ_CustomTitleAlertView *question = QZ_Demo::shownAlert(mWindow, "审批");
            // The approving button is the second one, index 1, so at least two are needed. If the
            // question has gone meanwhile nothing is tapped, and the wait for the success alert
            // decides the outcome.
            if (question && question->buttons().size() > 1)
                QZ_DemoPointer::tap(question->buttons().at(1));
            mSteps->waitForAlert(QStringLiteral("the approval's success"), "审批成功", [this] {
                mScreenshot(QStringLiteral("353-rx27-relations-approved.png"));
                QZ_Demo::dismissAlerts(mWindow);
                mSteps->waitFor(
                    QStringLiteral("the waiting guardian approved"),
                    [this] {
                        QZ_RX27RelationViewController *screen = relations(mWindow);
                        // The row is -1 when the screen is not on top, so testing row >= 0 first
                        // also keeps the rest from using a null screen or a bad index.
                        const int row = screen ? rowOf(screen, kWaiting) : -1;
                        // The success alert alone is not enough: the tour goes on when the request
                        // is over, edit mode has ended and the guardian's own entry reads as
                        // enabled.
                        return row >= 0 && !screen->mHttpHandler() && !screen->mIsEditing()
                               && screen->mRelationArray().at(row).relationshipEnable == 1;
                    },
                    [this] { openEditScreen(); });
            });
        });
    });
}

// Must follow the wait above, which leaves the relations screen on top and out of edit mode; the
// button is tapped without testing the screen again.
void QZ_SecondFamilyRelationsDemo::openEditScreen()
{
    QZ_DemoPointer::tap(relations(mWindow)->mDeviceInfoBtn());
    mSteps->waitFor(QStringLiteral("the edit screen"), [this] { return editScreen(mWindow) != nullptr; }, [this] {
        mScreenshot(QStringLiteral("354-rx27-edit-admin.png"));
        showPickers();
    });
}

// Opens and closes the sex picker, then the birthday picker, strictly one after the other. Neither
// choice is changed, since both are closed through the backdrop.
void QZ_SecondFamilyRelationsDemo::showPickers()
{
    QZ_DemoPointer::tap(editScreen(mWindow)->mGenderBtn());
    // The picker itself is tested for null before isUp, as it may not exist until the button has
    // been tapped.
    mSteps->waitFor(
        QStringLiteral("the sex picker"),
        [this] { return editScreen(mWindow) && editScreen(mWindow)->mGenderPickerview() && editScreen(mWindow)->mGenderPickerview()->isUp(); },
        [this] {
            mScreenshot(QStringLiteral("355-rx27-edit-sex-picker.png"));
            tapBackdrop(editScreen(mWindow)->mGenderPickerview());
            // The birthday button is tapped only once this picker is down; otherwise the tap could
            // land on the open panel.
            mSteps->waitFor(QStringLiteral("the sex picker closed"),
                            [this] { return !editScreen(mWindow)->mGenderPickerview()->isUp(); }, [this] {
                                QZ_DemoPointer::tap(editScreen(mWindow)->mBirthdayBtn());
                                mSteps->waitFor(
                                    QStringLiteral("the birthday picker"),
                                    [this] {
                                        QZ_RX27EditViewController *screen = editScreen(mWindow);
                                        return screen && screen->mBirthdayPickerview() && screen->mBirthdayPickerview()->isUp();
                                    },
                                    [this] {
                                        mScreenshot(QStringLiteral("356-rx27-edit-birthday-picker.png"));
                                        tapBackdrop(editScreen(mWindow)->mBirthdayPickerview());
                                        mSteps->waitFor(QStringLiteral("the birthday picker closed"),
                                                        [this] { return !editScreen(mWindow)->mBirthdayPickerview()->isUp(); },
                                                        [this] { saveRelationName(); });
                                    });
                            });
        });
}

void QZ_SecondFamilyRelationsDemo::saveRelationName()
{
    // An alert the world raised meanwhile would take the taps meant for the screen.
    mSteps->waitFor(QStringLiteral("the edit screen clear of alerts"), [this] {
        // Dismissing is part of the condition, so it is repeated at every poll until no alert is
        // left on show.
        QZ_Demo::dismissAlerts(mWindow);
        const QList<QZ_CustomTitleAlertView *> alerts = mWindow->findChildren<QZ_CustomTitleAlertView *>();
        // Alerts that are hidden but still children of the window are also found, so visibility
        // decides. An empty list passes at once.
        return std::none_of(alerts.cbegin(), alerts.cend(), [](QZ_CustomTitleAlertView *alert) { return alert->isVisible(); });
    }, [this] {
        QZ_RX27EditViewController *screen = editScreen(mWindow);
        // The field is tapped before typing, as a user would do to focus it, and the save button
        // comes last so that it sends the new name.
        QZ_DemoPointer::tap(screen->mRelationField());
        QZ_Demo::type(screen, "mRelationField", kNewRelationName);
        QZ_DemoPointer::tap(screen->mSaveBtn());
        mSteps->waitForAlert(QStringLiteral("the save's success"), "修改成功", [this] {
            mScreenshot(QStringLiteral("357-rx27-edit-saved.png"));
            QZ_Demo::dismissAlerts(mWindow);
            backToTheHeader();
        });
    });
}

// Goes back only if the edit screen is still on top; if it has already left after the save, a
// further step back is not made.
void QZ_SecondFamilyRelationsDemo::backToTheHeader()
{
    if (QZ_RX27EditViewController *screen = editScreen(mWindow))
        screen->naviBackBtnAction();
    mSteps->waitFor(
        QStringLiteral("the relations header with the new name"),
        [this] {
            QZ_RX27RelationViewController *screen = relations(mWindow);
            // Comparing the label with the typed name shows that the header has followed the save.
            // An old name keeps the wait going even when the screen is back and idle.
            return screen && !screen->mHttpHandler() && screen->mRelationNameLabel()->text() == kNewRelationName;
        },
        [this] {
            mScreenshot(QStringLiteral("358-rx27-relations-header-updated.png"));
            QZ_NavigationController *navigation = Home::navigation(mWindow);
            // The relations screen is dropped by keeping only the root, so the home tab is left as
            // the tour's start expects it.
            navigation->setViewControllers({navigation->viewControllers().first()});
            mSteps->finish();
        });
}
