/*
 * Walks the vq71's home-school pages by taps and waits, sets five times on the picker, saves them
 * and follows the watch's next report onto the main page. The page helpers ask for the flow's top
 * page whenever they are called and give null or false when it is another one, so a wait goes on
 * until the wanted page is there. tour() only puts the steps together; what depends on the screen,
 * such as how far a wheel has to turn, is worked out in callbacks once the steps run.
 */
#include "QZ_HomeSchoolPagesDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_Clock.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_NewHomeSchoolMainPageViewController.h"
#include "QZ_NewHomeSchoolNotifyListPageViewController.h"
#include "QZ_NewHomeSchoolTimeSetPageTableViewCell.h"
#include "QZ_NewHomeSchoolTimeSetPageViewController.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {
using MainPage = QZ_NewHomeSchoolMainPageViewController;
using TimeSetPage = QZ_NewHomeSchoolTimeSetPageViewController;

using QZ_Demo::flow;

// Null stands for "another page is on top", which is how the waits tell both that a page has
// opened and that the flow has come back to it.
template<class Screen>
Screen *topSchoolPage()
{
    return QZ_Demo::topOf<Screen>(flow());
}

// Gives the picker only while it is up, so the steps that wait for it, turn its wheels or tap
// above it never get one that is closed.
QZ_PickerPanel *shownSchoolTimePicker()
{
    TimeSetPage *page = topSchoolPage<TimeSetPage>();
    QZ_PickerPanel *picker = page ? page->mDatePickerView() : nullptr;
    return picker && picker->isUp() ? picker : nullptr;
}

// No picker over the page's rows, a closing one slid down too.
bool pickerGone()
{
    TimeSetPage *page = topSchoolPage<TimeSetPage>();
    if (!page)
        return false;
    // All panels below the page are checked, not just the current one, as a panel still sliding
    // out would cover the rows. One counts as gone when it is hidden or its top has reached the
    // page's lower edge. A page without panels passes.
    const QList<QZ_PickerPanel *> panels = page->findChildren<QZ_PickerPanel *>();
    return std::all_of(panels.cbegin(), panels.cend(),
                       [page](const QZ_PickerPanel *panel) { return !panel->isVisible() || panel->y() >= page->height(); });
}

bool weekdaySheetUp(bool up)
{
    TimeSetPage *page = topSchoolPage<TimeSetPage>();
    if (!page)
        return false;
    // Neither answer holds while the sheet slides, so a wait ends only when the movement is over.
    // With a page 600 high and a sheet 200 high, y = 400 is up (the bottom is 599), y = 600 is
    // down, and y = 500 is neither.
    const QRect sheet = page->customActionSheetView()->geometry();
    return up ? sheet.bottom() < page->height() : sheet.top() >= page->height();
}

// Rows count from 0 for the morning. The tour also passes RowCount, one past the last time row, to
// reach the "重复" row.
QWidget *timeRow(int row)
{
    TimeSetPage *page = topSchoolPage<TimeSetPage>();
    return page ? page->cellForRow(row) : nullptr;
}

// A stroke on one of the picker's wheels (0 hours, 1 minutes) that brings the row of this text
// into its middle: a row's height of finger travel a row.
QZ_DemoTour turnWheel(int wheelIndex, const QString &text)
{
    const auto wheel = [wheelIndex]() -> QZ_PickerWheel * {
        QZ_PickerPanel *picker = shownSchoolTimePicker();
        return picker ? picker->wheels().value(wheelIndex) : nullptr;
    };
    // The distance is measured from the row the wheel shows now, so this must be called with the
    // picker already up. The text has to match a row exactly, leading zero included, because
    // indexOf compares whole strings. Going from row 5 to row 7 gives rows = 2 and a drag of two
    // row heights upwards, hence the minus sign; a smaller target drags downwards.
    QZ_PickerWheel *shown = wheel();
    const int rows = shown ? int(shown->rows().indexOf(text)) - shown->currentRow() : 0;
    QZ_DemoTour stroke(QString{});
    if (rows != 0)
        stroke.drag(QStringLiteral("the picker's wheel %1 turned to %2").arg(wheelIndex).arg(text), wheel,
                    QPoint(0, -rows * QZ_PickerWheel::kRowHeight));
    // Without steps when the wheel already shows the text, as a drag of no length would turn
    // nothing.
    return stroke;
}

QZ_DemoTour closePicker()
{
    return QZ_DemoTour(QStringLiteral("close the picker"))
        .tapAt(QStringLiteral("the dim above the picker"), [] { return shownSchoolTimePicker(); },
               [](QWidget *panel) {
                   // Halfway between the panel's top and the picker's is sure to be on the dim:
                   // with the picker at y = 400 the tap lands at y = 200. The cast holds because
                   // the target callback above hands over a QZ_PickerPanel.
                   const int pickerTop = static_cast<QZ_PickerPanel *>(panel)->pickerView()->y();
                   return QPoint(panel->width() / 2, pickerTop / 2);
               })
        .waitFor(QStringLiteral("the picker gone"), pickerGone);
}

// A time row tapped, its picker turned to the time and closed by a tap above it.
QZ_DemoTour setTime(int row, const QString &time)
{
    // "07:30" becomes "07" for wheel 0 and "30" for wheel 1; value() gives an empty string for a
    // missing part where at() would fail.
    const QStringList hourAndMinute = time.split(QLatin1Char(':'));
    // turnWheel reads the wheel's position at once, so it is wrapped in callbacks that run after
    // the picker is up; called here directly, it would find no picker and build an empty stroke.
    // The wheels are turned one after the other, each measured when its turn comes.
    return QZ_DemoTour(time)
        .tap(QStringLiteral("the time row %1").arg(row), [row] { return timeRow(row); })
        .waitFor(QStringLiteral("the time picker up"), [] { return shownSchoolTimePicker() != nullptr; })
        .then(QStringLiteral("the hour wheel"), [hourAndMinute] { return turnWheel(0, hourAndMinute.value(0)); })
        .then(QStringLiteral("the minute wheel"), [hourAndMinute] { return turnWheel(1, hourAndMinute.value(1)); })
        .waitFor(QStringLiteral("the row showing ") + time,
                 [row, time] {
                     // The row takes the time while the picker is still up, and the picker is
                     // closed only after that, so a wheel that stopped on a wrong row shows up
                     // here and not after the save.
                     TimeSetPage *page = topSchoolPage<TimeSetPage>();
                     return page && page->cellForRow(row)->contentLabel()->text() == time;
                 })
        .append(closePicker());
}

constexpr int kSchoolLocateAttempts = 60; // the watch answers a locate within a few seconds
constexpr int kSchoolArrivedCode = 4;

// The time ("HH:mm") of the vq71's arrival at school today when that is its last event.
std::optional<QString> arrivalOfToday()
{
    const QString wearId = QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kWearID).toString();
    const QZ_NewHomeSchoolConfigModel *config = QZ_NewHomeSchoolManager::shareManager()->findConfigByWearId(wearId);
    const std::optional<HomeShoolEventInfo> last =
        config ? config->getLastEvent(QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"))) : std::nullopt;
    // The size test covers the digits read below: the hour and minute are the characters 8 to 11,
    // so the time needs at least 12.
    if (!last || last->eventCode != kSchoolArrivedCode || last->time.size() < 12)
        return std::nullopt;
    // Skips the eight digits of the date: what follows it as 074512 gives "07:45", the form in
    // which the main page's line is compared.
    return last->time.mid(8, 2) + QLatin1Char(':') + last->time.mid(10, 2);
}

bool mainSavedToastShown(QWidget *window)
{
    // Any visible prompt counts here, whatever its text; the wait after the save also asks for the
    // main page on top.
    const QList<RVZPromptView *> toasts = window->findChildren<RVZPromptView *>();
    return std::any_of(toasts.cbegin(), toasts.cend(), [](const RVZPromptView *toast) { return toast->isVisible(); });
}
} // namespace

QZ_DemoTour QZ_HomeSchoolPagesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Kept in a variable because the time rows are appended in a loop further down; the chained
    // calls change this object, so their result can be dropped.
    QZ_DemoTour tour(QStringLiteral("home-school pages"));
    tour.require(QStringLiteral("a vq71 bound"), [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty(); })
        .act(QStringLiteral("open the vq71's home-school reminder"),
             [window] {
                 const QVariantMap vq71 = QZ_Demo::watchOf(QStringLiteral("vq71"));
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::HomeSchool, window, vq71);
             })
        .waitFor(QStringLiteral("the main page with the vq71's running reminder and its latest event"),
                 [] {
                     // The page can be on top before its content is in. The notice has to be
                     // visible, its line filled and the switch enabled before the picture is
                     // taken, and the notice is the next thing tapped.
                     MainPage *page = topSchoolPage<MainPage>();
                     return page && page->noticeView()->isVisible() && !page->noticeLabel()->text().isEmpty()
                            && page->onOffButton()->isEnabled();
                 })
        .shoot(QStringLiteral("290-homeschool-main.png"))
        .tap(QStringLiteral("the latest event"),
             []() -> QWidget * {
                 MainPage *page = topSchoolPage<MainPage>();
                 return page ? page->noticeButton() : nullptr;
             })
        .waitFor(QStringLiteral("the event list"), [] { return topSchoolPage<QZ_NewHomeSchoolNotifyListPageViewController>() != nullptr; })
        .shoot(QStringLiteral("291-homeschool-events.png"))
        .tap(QStringLiteral("the event list's back button"),
             []() -> QWidget * {
                 // value(0) gives null for a page without bar items, so the step finds no target
                 // instead of reading past an empty list.
                 auto *list = topSchoolPage<QZ_NewHomeSchoolNotifyListPageViewController>();
                 return list ? list->leftBarItems().value(0) : nullptr;
             })
        .waitFor(QStringLiteral("back on the main page"), [] { return topSchoolPage<MainPage>() != nullptr; })
        .tap(QStringLiteral("\"编辑时间\""),
             []() -> QWidget * {
                 MainPage *page = topSchoolPage<MainPage>();
                 return page ? page->setTimeButton() : nullptr;
             })
        .waitFor(QStringLiteral("the time-set page"), [] { return topSchoolPage<TimeSetPage>() != nullptr; })
        .tap(QStringLiteral("the morning's time row"), [] { return timeRow(0); })
        .waitFor(QStringLiteral("the time picker up"), [] { return shownSchoolTimePicker() != nullptr; })
        .shoot(QStringLiteral("292-homeschool-time-picker.png"))
        .append(closePicker())
        .tap(QStringLiteral("the \"重复\" row"), [] { return timeRow(QZ_HomeSchoolTimeBuffer::RowCount); })
        .waitFor(QStringLiteral("the weekday sheet up"), [] { return weekdaySheetUp(true); })
        .shoot(QStringLiteral("293-homeschool-weekdays.png"))
        .tap(QStringLiteral("the sheet's \"添加\""),
             []() -> QWidget * {
                 TimeSetPage *page = topSchoolPage<TimeSetPage>();
                 return page ? page->customActionSheetView()->addButton() : nullptr;
             })
        .waitFor(QStringLiteral("the weekday sheet down"), [] { return weekdaySheetUp(false); });
    // An earlier start in the morning and a longer afternoon than the world's.
    const QStringList day{QStringLiteral("07:30"), QStringLiteral("11:30"), QStringLiteral("14:00"), QStringLiteral("17:00"),
                          QStringLiteral("18:00")};
    // The position in the list is the row's number: row 0 takes 07:30 and row 4 takes 18:00. Each
    // setTime ends with its picker gone, which leaves the next row free to be tapped.
    for (int row = 0; row < day.size(); ++row)
        tour.append(setTime(row, day.at(row)));
    // The toast of the save lasts a second: a short settle from here on.
    return tour.settle(QZ_DemoTour::kPollMsecs)
        .tap(QStringLiteral("\"保存\""),
             []() -> QWidget * {
                 TimeSetPage *page = topSchoolPage<TimeSetPage>();
                 return page ? page->saveButton() : nullptr;
             })
        .waitFor(QStringLiteral("\"保存成功\" on the redrawn main page"),
                 [window] { return topSchoolPage<MainPage>() && mainSavedToastShown(window); })
        // New times start the day afresh: the line names the evening before until the watch's next
        // report is judged, which the page shows once the watch has said where it is.
        .act(QStringLiteral("ask the vq71 where it is"),
             [] {
                 // The locate goes by the watch's IMEI, while its configuration is looked up by
                 // the wear ID; the two are not interchangeable.
                 QZ_NewHomeSchoolManager::shareManager()->socketCall_Loc(
                     QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kImei).toString());
             })
        .waitFor(QStringLiteral("today's arrival on the latest event line"),
                 [] {
                     // Compares the engine's event with the text on the page, so the wait covers
                     // both the judging of the report and the redraw. An arrival at 07:45 needs a
                     // line ending in "07:45"; the evening's event before it does not pass, as its
                     // code is another.
                     MainPage *page = topSchoolPage<MainPage>();
                     const std::optional<QString> arrived = arrivalOfToday();
                     return page && arrived && page->noticeLabel()->text().endsWith(*arrived);
                 },
                 kSchoolLocateAttempts)
        .shoot(QStringLiteral("294-homeschool-saved.png"))
        .act(QStringLiteral("close the flow"), [] {
            // The flow is asked for once more, as it may already be closed, and then there is
            // nothing to dismiss.
            if (QZ_NavigationController *navigation = flow())
                navigation->dismissViewController();
        });
}
