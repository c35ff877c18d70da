/*
 * Describes the tour of three location screens as one chain of steps: history, continuous location
 * and location mode, each opened through the router, waited for, photographed and closed again.
 * The chain is built up front, while the lambdas in it look up the watch and the screen on top
 * only when their step runs. That is why the accessors below are passed as functions and no widget
 * pointer is kept between steps. Each flow is closed before the next function opens, so the
 * accessors find the screen that belongs to the current part.
 */
#include "QZ_LocationDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZLib.h"
#include "QZ_ContLocInterval.h"
#include "QZ_ContLocIntervalSlider.h"
#include "QZ_ContLocViewController.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_HistoryLocationViewController.h"
#include "QZ_Localizable.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_SetLocTypeViewController.h"
#include "QZ_SettingSwitch.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Stops count from zero, so 1 is the second interval.
constexpr int kIntervalStop = 1;

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

// Returns a one-step tour to be appended to a longer one. The watch is read when the step runs;
// with no watch, value(0) would give an empty record, which is why tour() first requires a bound
// one.
QZ_DemoTour openLocationFunction(QWidget *window, QZ_FunctionId id, const QString &what)
{
    return QZ_DemoTour(what).act(QStringLiteral("open the first watch's ") + what + QStringLiteral(" by its function"), [window, id] {
        const QVariantMap device = QZ_GlobalData::shareQZData()->getTotalDeviceArray().value(0).toMap();
        // The watch becomes the current one in the shared data too, so that the data and the
        // router call name the same device.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
        QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(id), window, device);
    });
}

// This and the two accessors below find their screen on top of the open flow. The waits test the
// result for null first; the steps after a wait rely on that screen still being on top.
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
    const QRect track = slider->trackRect();
    // Across, the stop's offset within the track's width is added to the track's left edge; down,
    // the point takes the middle of the slider's mark.
    return QPoint(track.left() + int(QZ_ContLocInterval::stopPosition(stop, track.width())), slider->mark()->geometry().center().y());
}
} // namespace

QZ_DemoTour QZ_LocationDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const QString unknown = QZ_Localizable::text("当前地理位置未知");
    // The order of the steps carries the rules. A wait comes before the first tap on a screen,
    // because its widgets and data are only there once the condition holds. The pauses of
    // kSlideMsecs cover a panel's or sheet's slide, so that no screenshot or tap meets it half
    // way. On the screens with a save button, the wait also needs that button enabled and the
    // screen not busy, so a setting is changed only after the watch's present one has loaded.
    return QZ_DemoTour(QStringLiteral("location screens"))
        .require(QStringLiteral("a bound watch"), [] { return !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty(); })
        .append(openLocationFunction(window, QZ_FunctionId::History, QStringLiteral("history")))
        .waitFor(QStringLiteral("the day's points, the first one's address and the map's tiles"),
                 [unknown] {
                     // The first address arrives apart from the points and the tiles, so each is
                     // checked: points in the list, a label that no longer reads as unknown, and
                     // no tile missing.
                     QZ_HistoryLocationViewController *screen = history();
                     return screen && !screen->mAllPointsArr().isEmpty() && screen->mAddressLabel()->text() != unknown
                         && screen->mapView()->tileLayer()->missingTileCount() == 0;
                 })
        .shoot(QStringLiteral("49-history-address.png"))
        .tap(QStringLiteral("the day in the title"), [] { return history()->mNaviTitleBtn(); })
        .pause(QZ_PickerPanel::kSlideMsecs)
        .shoot(QStringLiteral("74-history-day-picker.png"))
        // The title again puts the picker away.
        .tap(QStringLiteral("the day in the title again"), [] { return history()->mNaviTitleBtn(); })
        .waitFor(QStringLiteral("the day picker down"), [] { return !history()->mDatePickerview()->isUp(); })
        .pause(QZ_PickerPanel::kSlideMsecs)
        .act(QStringLiteral("close the history"), closeFlow)
        .append(openLocationFunction(window, QZ_FunctionId::ContinuousLocation, QStringLiteral("continuous location")))
        .waitFor(QStringLiteral("the watch's work mode"),
                 [] { return continuous() && continuous()->saveButton()->isEnabled() && !continuous()->isBusy(); })
        .then(QStringLiteral("the switch on"),
              [] {
                  // Decided when the step runs: if the switch is already on, the added tour is
                  // empty, since a tap would turn it off. If it is off, the tour holds one tap.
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
