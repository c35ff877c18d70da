/*
 * Walks the home-school pages of the vq71 as a chain of steps: each method triggers one control,
 * waits until the page shows the result, takes a screenshot and calls the next method. The order
 * is main page, event list, time set with its picker, weekday sheet, and the save that leads back
 * to the main page. The chain shares no page pointers between steps; each step asks the navigation
 * controller anew for its top page. It ends through the step runner's finish(), early with a
 * reason when the watch or the time-set page is absent.
 */
#include "QZ_HomeSchoolPagesDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZLib.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_NewHomeSchoolMainPageViewController.h"
#include "QZ_NewHomeSchoolNotifyListPageViewController.h"
#include "QZ_NewHomeSchoolTimeSetPageTableViewCell.h"
#include "QZ_NewHomeSchoolTimeSetPageViewController.h"
#include "QZ_PickerPanel.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTime>
#include <QWidget>

namespace {
QZ_NavigationController *flow()
{
    return QZLib::shareQZ()->getLibNavi();
}

// Null while another page is on top, which is how the waits tell that a page has come up or been
// left.
QZ_NewHomeSchoolMainPageViewController *mainPage()
{
    return QZ_Demo::topOf<QZ_NewHomeSchoolMainPageViewController>(flow());
}

QZ_NewHomeSchoolTimeSetPageViewController *timeSetPage()
{
    return QZ_Demo::topOf<QZ_NewHomeSchoolTimeSetPageViewController>(flow());
}
} // namespace

// The done callback goes to the step runner, a child of this object, so the demo itself keeps no
// copy of it.
QZ_HomeSchoolPagesDemo::QZ_HomeSchoolPagesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                               QObject *parent)
    : QObject(parent),
      mWindow(window),
      mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("home-school pages"), std::move(done), this))
{
    // Captures the window and not the demo, since the world's alerts are all it deals with.
    mSteps->setBeforeEachStep([window] { QZ_Demo::answerWorldAlerts(window); });
}

void QZ_HomeSchoolPagesDemo::closeFlow()
{
    if (QZ_NavigationController *navigation = flow())
        navigation->dismissViewController();
}

// The watch is made the current device before the function opens; without a vq71 the run ends here
// with a reason.
void QZ_HomeSchoolPagesDemo::start()
{
    const QVariantMap vq71 = QZ_Demo::watchOf(QStringLiteral("vq71"));
    if (vq71.isEmpty()) {
        mSteps->finish(QStringLiteral("no vq71 is bound"));
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::HomeSchool, mWindow, vq71);
    mSteps->waitFor(
        QStringLiteral("the main page with the vq71's running reminder and its latest event"),
        [] {
            // Being on top is not enough for the shot: the notice must have its text and the
            // on/off button must be enabled.
            QZ_NewHomeSchoolMainPageViewController *page = mainPage();
            return page && page->noticeView()->isVisible() && !page->noticeLabel()->text().isEmpty()
                   && page->onOffButton()->isEnabled();
        },
        [this] {
            mScreenshot(QStringLiteral("290-homeschool-main.png"));
            showEvents();
        });
}

void QZ_HomeSchoolPagesDemo::showEvents()
{
    // Emitting the button's signal runs its connected slots directly, with no pointer event and no
    // regard to what covers the button.
    emit mainPage()->noticeButton()->clicked();
    mSteps->waitFor(
        QStringLiteral("the event list"),
        [] { return QZ_Demo::topOf<QZ_NewHomeSchoolNotifyListPageViewController>(flow()) != nullptr; },
        [this] {
            mScreenshot(QStringLiteral("291-homeschool-events.png"));
            QZ_Demo::topOf<QZ_NewHomeSchoolNotifyListPageViewController>(flow())->naviBackBtnAction();
            // showTimeSet() uses mainPage() without a null check, so it may start only once the
            // main page is on top again.
            mSteps->waitFor(QStringLiteral("back on the main page"), [] { return mainPage() != nullptr; },
                            [this] { showTimeSet(); });
        });
}

void QZ_HomeSchoolPagesDemo::showTimeSet()
{
    emit mainPage()->setTimeButton()->clicked();
    mSteps->waitFor(
        QStringLiteral("the time-set page"), [] { return timeSetPage() != nullptr; },
        [this] {
            // Row 0 is the first of the times; its tap brings up the picker that the nested wait
            // looks for.
            emit timeSetPage()->cellForRow(0)->tapped();
            mSteps->waitFor(
                QStringLiteral("the time picker up"),
                [] { return timeSetPage() && timeSetPage()->mDatePickerView() && timeSetPage()->mDatePickerView()->isUp(); },
                [this] {
                    mScreenshot(QStringLiteral("292-homeschool-time-picker.png"));
                    showWeekdays();
                });
        });
}

void QZ_HomeSchoolPagesDemo::showWeekdays()
{
    // Rows below RowCount are the times that saveTimes() fills in, so this index is the row after
    // them.
    emit timeSetPage()->cellForRow(QZ_HomeSchoolTimeBuffer::RowCount)->tapped();
    mSteps->waitFor(
        QStringLiteral("the weekday sheet up"),
        [] {
            QZ_NewHomeSchoolTimeSetPageViewController *page = timeSetPage();
            // The sheet counts as up once its whole height is inside the page. In a page 600 high,
            // a sheet 200 high at y 400 has its bottom at 599 and passes; at y 401 the bottom is
            // 600 and the wait goes on.
            return page && page->customActionSheetView()->geometry().bottom() < page->height();
        },
        [this] {
            mScreenshot(QStringLiteral("293-homeschool-weekdays.png"));
            emit timeSetPage()->customActionSheetView()->addButton()->clicked();
            // The save starts as a step of its own, after the click on the sheet's button has been
            // handled.
            mSteps->later([this] { saveTimes(); });
        });
}

void QZ_HomeSchoolPagesDemo::saveTimes()
{
    // An earlier start in the morning and a longer afternoon than the world's, saved.
    QZ_NewHomeSchoolTimeSetPageViewController *page = timeSetPage();
    // No wait stands between the sheet and this step, so the page is checked here before its rows
    // are used.
    if (!page) {
        mSteps->finish(QStringLiteral("the time-set page went away"));
        return;
    }
    const QStringList day{QStringLiteral("07:30"), QStringLiteral("11:30"), QStringLiteral("14:00"), QStringLiteral("17:00"),
                          QStringLiteral("18:00")};
    // Entry n goes to row n, so row 1 gets 11:30 and row 4 gets 18:00. The tap comes before the
    // value, because the row has to be chosen before the shared picker is set.
    for (int row = 0; row < day.size(); ++row) {
        emit page->cellForRow(row)->tapped();
        if (QZ_PickerPanel *picker = page->mDatePickerView()) {
            picker->setTime(QTime::fromString(day.at(row), QStringLiteral("HH:mm")));
            // The signal is emitted by hand, in place of a finger turning the picker.
            emit picker->valueChanged();
        }
    }
    emit page->saveButton()->clicked();
    mSteps->waitFor(
        QStringLiteral("\"保存成功\" on the redrawn main page"),
        [this] {
            bool toast = false;
            for (RVZPromptView *shown : mWindow->findChildren<RVZPromptView *>())
                toast = toast || shown->isVisible();
            // Both must hold in the same poll: the main page back on top and a prompt still
            // visible over it.
            return mainPage() && toast;
        },
        [this] {
            mScreenshot(QStringLiteral("294-homeschool-saved.png"));
            closeFlow();
            // Finishing waits for a later step, so that the dismissal has begun before done()
            // hands over to whatever follows.
            mSteps->later([this] { mSteps->finish(); });
        },
        QZ_DemoSteps::kAttempts);
}
