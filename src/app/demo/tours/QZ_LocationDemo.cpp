/*
 * Runs the history, the continuous location and the location mode of the first watch, one flow
 * after another, closing each before the next is opened. The steps find their screen as the top of
 * the library's flow and wait until it is no longer busy before they touch it. In the history,
 * days are chosen by turning the picker's wheels, with each turn worked out when its step is
 * reached, from where the wheel then stands. The two settings screens are saved, and the shot is
 * taken with the toast.
 */
#include "QZ_LocationDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZLib.h"
#include "QZ_ContLocInterval.h"
#include "QZ_ContLocIntervalSlider.h"
#include "QZ_ContLocViewController.h"
#include "QZ_Clock.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_HistoryLocationViewController.h"
#include "QZ_Localizable.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "QZ_SetLocTypeViewController.h"
#include "QZ_SettingSwitch.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Counted from 0, so 1 is the slider's second interval.
constexpr int kIntervalStop = 1;

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

// Packs the opening into a one-step tour that can be appended. The id decides which screen opens;
// the text only names the step.
QZ_DemoTour openLocationFunction(QWidget *window, QZ_FunctionId id, const QString &what)
{
    return QZ_DemoTour(what).act(QStringLiteral("open the first watch's ") + what + QStringLiteral(" by its function"), [window, id] {
        // The list is read when the step runs. value(0) gives an empty map for an empty list,
        // where first() would fail; the tour requires a bound watch before it gets here.
        const QVariantMap device = QZ_GlobalData::shareQZData()->getTotalDeviceArray().value(0).toMap();
        // The watch is made the current one before the function is opened, so both the shared data
        // and the call name the same device.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
        QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(id), window, device);
    });
}

// Asked again by each step and tested for null in the waits, since the flow is opened and closed
// several times in one tour.
QZ_HistoryLocationViewController *history()
{
    return QZ_Demo::topOf<QZ_HistoryLocationViewController>(flow());
}

QZ_ContLocViewController *continuous()
{
    return QZ_Demo::topOf<QZ_ContLocViewController>(flow());
}

QZ_SetLocTypeViewController *locationModeScreen()
{
    return QZ_Demo::topOf<QZ_SetLocTypeViewController>(flow());
}

// Where a finger sets the slider to a stop: on its track, at the stop's place.
std::optional<QPoint> stopPoint(QZ_ContLocIntervalSlider *slider, int stop)
{
    // The x is the track's left edge plus the stop's distance along it, cut to a whole pixel: an
    // edge at 20 and a distance of 75.5 give 95. The y is the middle of the mark, so the finger
    // lands on the track's line.
    const QRect track = slider->trackRect();
    return QPoint(track.left() + int(QZ_ContLocInterval::stopPosition(stop, track.width())), slider->mark()->geometry().center().y());
}
// The world keeps the watch's positions of today and yesterday; the day before it reported none.
QDate historyQuietDay()
{
    // Taken from the app's clock, so it agrees with the days the other steps ask for. On 1 March
    // of a common year it gives 27 February.
    return QZ_Clock::now().date().addDays(-2);
}

// The screen's answer for the day came: asked for, not waited on any more.
bool historyAnswered(const QDate &day)
{
    // Both tests are needed: the date alone would pass while the request is still running, and not
    // being busy alone would pass on the answer for the day shown before.
    QZ_HistoryLocationViewController *screen = history();
    return screen && !screen->isBusy() && screen->mRequestDateStr() == QZ_HistoryLocationViewController::getDayString(day);
}

// One of the history's date wheels (0 year, 1 month, 2 day) turned by a finger until the day's
// row stands in its middle: a row's height of travel a row.
QZ_DemoTour turnHistoryDateWheel(int wheelIndex, const QDate &day)
{
    // Looks the wheel up again when the drag runs; null when the history has gone or the index is
    // outside the picker's wheels.
    const auto wheel = [wheelIndex]() -> QZ_PickerWheel * {
        return history() ? history()->mDatePickerview()->wheels().value(wheelIndex) : nullptr;
    };
    const int wanted = wheelIndex == 0 ? day.year() : wheelIndex == 1 ? day.month() : day.day();
    QZ_PickerWheel *shown = wheel();
    // Signed distance from the row in the middle to the wanted one. It stays 0 when the wheel
    // already stands right, and also when no row matches, which the later check of the picked date
    // then catches.
    int rows = 0;
    // Rows are compared as numbers, so their texts must be plain digits. With the day wheel on 12
    // in row 11 and 10 wanted in row 9, rows becomes -2 and the finger is drawn down by two row
    // heights.
    if (shown)
        for (int row = 0; row < shown->rows().size(); ++row)
            if (shown->rows().at(row).toInt() == wanted)
                rows = row - shown->currentRow();
    // Left empty when there is nothing to turn, so the step passes without a drag or a pause.
    QZ_DemoTour stroke(QStringLiteral("wheel"));
    if (rows != 0)
        stroke.drag(QStringLiteral("the date wheel %1 turned to %2").arg(wheelIndex).arg(wanted), wheel,
                    QPoint(0, -rows * QZ_PickerWheel::kRowHeight))
            .pause(QZ_PickerPanel::kSlideMsecs);
    return stroke;
}

// With the date picker up: its wheels turned to the day (the month's days follow the year and the
// month turned before them), the title tapped again to put it away and ask for that day, and the
// answer waited for.
QZ_DemoTour historyDayPicked(const std::function<QDate()> &day)
{
    // The day comes as a function and each wheel's turn is built only when its step is reached. On
    // 1 February the quiet day is 30 January: February's wheel has no 30, so the month must have
    // turned before the day's row is looked for. The date is checked before the title is tapped,
    // because that tap sends the request.
    return QZ_DemoTour(QStringLiteral("a day picked"))
        .then(QStringLiteral("the year"), [day] { return turnHistoryDateWheel(0, day()); })
        .then(QStringLiteral("the month"), [day] { return turnHistoryDateWheel(1, day()); })
        .then(QStringLiteral("the day"), [day] { return turnHistoryDateWheel(2, day()); })
        .require(QStringLiteral("the day picked"), [day] { return history()->mDatePickerview()->date() == day(); })
        .tap(QStringLiteral("the day in the title again"), [] { return history()->mNaviTitleBtn(); })
        .waitFor(QStringLiteral("the day picker down"), [] { return !history()->mDatePickerview()->isUp(); })
        .waitFor(QStringLiteral("the day's answer"), [day] { return historyAnswered(day()); });
}
} // namespace

// The screens share one library flow, so the order of opening, waiting and closing has to be kept
// when steps are added.
QZ_DemoTour QZ_LocationDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // The placeholder shown while no address is known; a label that differs from it is the sign
    // that the address has come.
    const QString unknown = QZ_Localizable::text("当前地理位置未知");
    return QZ_DemoTour(QStringLiteral("location screens"))
        .require(QStringLiteral("a bound watch"), [] { return !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty(); })
        .append(openLocationFunction(window, QZ_FunctionId::History, QStringLiteral("history")))
        .waitFor(QStringLiteral("today's answer"), [] { return historyAnswered(QZ_Clock::now().date()); })
        // On the real clock before the watch's first report of the day, today has no points yet:
        // the day before has.
        .then(QStringLiteral("yesterday where today has no positions yet"),
              [] {
                  QZ_DemoTour yesterday(QStringLiteral("yesterday"));
                  // Decided after today's answer has arrived, since before it an empty array would
                  // say nothing about the day. With points there, the empty tour leaves today on
                  // show.
                  if (!history()->mAllPointsArr().isEmpty())
                      return yesterday;
                  // The picker is given its slide time before the wheels are turned, so that the
                  // drags meet it standing still. The day is worked out from the app's clock when
                  // it is asked for.
                  return yesterday.tap(QStringLiteral("the day in the title"), [] { return history()->mNaviTitleBtn(); })
                      .pause(QZ_PickerPanel::kSlideMsecs)
                      .append(historyDayPicked([] { return QZ_Clock::now().date().addDays(-1); }));
              })
        .waitFor(QStringLiteral("the day's points, the first one's address and the map's tiles"),
                 [unknown] {
                     // Points, address and tiles arrive separately, so the shot waits for all
                     // three.
                     QZ_HistoryLocationViewController *screen = history();
                     return screen && !screen->mAllPointsArr().isEmpty() && screen->mAddressLabel()->text() != unknown
                         && screen->mapView()->tileLayer()->missingTileCount() == 0;
                 })
        .shoot(QStringLiteral("49-history-address.png"))
        .tap(QStringLiteral("the day in the title"), [] { return history()->mNaviTitleBtn(); })
        .pause(QZ_PickerPanel::kSlideMsecs)
        .shoot(QStringLiteral("74-history-day-picker.png"))
        .append(historyDayPicked(historyQuietDay))
        .waitFor(QStringLiteral("the quiet day's empty history"),
                 [] {
                     // The empty array is paired with the text for no position, so the shot is
                     // taken once the screen says so and not merely when the old points have been
                     // cleared.
                     QZ_HistoryLocationViewController *screen = history();
                     return screen && screen->mAllPointsArr().isEmpty()
                         && screen->mAddressLabel()->text() == QZ_Localizable::text("当前手表无定位信息");
                 })
        .shoot(QStringLiteral("74a-history-day-without-positions.png"))
        .act(QStringLiteral("close the history"), closeFlow)
        .append(openLocationFunction(window, QZ_FunctionId::ContinuousLocation, QStringLiteral("continuous location")))
        .waitFor(QStringLiteral("the watch's work mode"),
                 [] { return continuous() && continuous()->saveButton()->isEnabled() && !continuous()->isBusy(); })
        .then(QStringLiteral("the switch on"),
              [] {
                  // A tap flips the switch, so it is made only when the switch is off; tapping one
                  // that is on would turn the setting off before it is saved. The state is read
                  // after the wait for the watch's work mode.
                  QZ_DemoTour on(QStringLiteral("on"));
                  return continuous()->mContLocSwitch()->isChecked()
                      ? on
                      : on.tap(QStringLiteral("the continuous location switch"), [] { return continuous()->mContLocSwitch(); });
              })
        .tapAt(QStringLiteral("the second interval on the slider"), [] { return continuous()->intervalSlider(); },
               [](QWidget *slider) { return stopPoint(static_cast<QZ_ContLocIntervalSlider *>(slider), kIntervalStop); })
        .tap(QStringLiteral("the repeat row"), [] { return continuous()->findChild<QPushButton *>(QStringLiteral("repeatWeekButton")); })
        .pause(GVXCustomActionSheetView::kSlideMsecs)
        .shoot(QStringLiteral("75-contloc-weekdays.png"))
        .tap(QStringLiteral("the weekday sheet's add button"), [] { return continuous()->mSelectRepeatView()->addButton(); })
        .tap(QStringLiteral("the save button"), [] { return continuous()->saveButton(); })
        // The toast comes with the accepted work mode, the shot's point; the screen goes back a second later.
        .shootWithToast(QStringLiteral("76-contloc-saved.png"))
        .act(QStringLiteral("close continuous location"), closeFlow)
        .append(openLocationFunction(window, QZ_FunctionId::LocationMode, QStringLiteral("location mode")))
        .waitFor(QStringLiteral("the watch's location mode"),
                 [] { return locationModeScreen() && locationModeScreen()->saveButton()->isEnabled() && !locationModeScreen()->isBusy(); })
        .shoot(QStringLiteral("77-location-mode.png"))
        .tap(QStringLiteral("the first mode"), [] { return locationModeScreen()->mBtnArr().value(0); })
        .tap(QStringLiteral("the save button"), [] { return locationModeScreen()->saveButton(); })
        .shootWithToast(QStringLiteral("78-location-mode-saved.png"))
        .pause(QZ_DemoTour::kSettleMsecs)
        .act(QStringLiteral("close the location mode"), closeFlow);
}
