/*
 * Scripts a walk through the live location screen by taps a user could make, then opens the same
 * screen a second time in the SDK mode. The helpers look up the current screen, its tiles and its
 * locating indicator whenever a step asks, and the waits combine them so that a shot is taken once
 * the map and the address have settled. The progress bar is the exception: it has to be caught
 * while locating still runs, so the pause between steps is shortened for it and restored
 * afterwards. The first flow is closed before the second is opened.
 */
#include "QZ_LiveLocationDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapView.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_Demo.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_Localizable.h"
#include "QZ_LocateIndicator.h"
#include "QZ_LocationInfoBar.h"
#include "QZ_LocationInfoPanel.h"
#include "QZ_LocationModeBar.h"
#include "QZ_LocationViewController.h"
#include "QZ_MainViewController.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_ShortcutButton.h"
#include "QZ_ShortcutView.h"
#include "QZ_SlideWearListView.h"
#include "QZ_SystemConfig.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
// The id under which the function grid is asked for its locate button.
constexpr int kLocateButtonId = 2;

// Looked up by each step instead of being kept, because the tour closes the screen and opens it
// again; steps after that must reach the one then on show.
QZ_LocationViewController *screen()
{
    return QZ_Demo::topOf<QZ_LocationViewController>(QZLib::shareQZ()->getLibNavi());
}

// Works with either of the two map views: the first is taken when it exists, otherwise the Google
// one. With no screen or no view the answer is false, so a wait goes on polling.
bool liveTilesShown()
{
    QZ_LocationViewController *live = screen();
    if (!live)
        return false;
    QZ_CustomMapView *map = live->mMapView();
    QZ_MapView *view = map->mMapView() ? map->mMapView() : map->googleMapView();
    return view && view->tileLayer()->missingTileCount() == 0;
}

// Also false when there is no screen, so a wait for the end of locating has to test screen() too;
// otherwise a closed screen would pass as a located watch.
bool locating()
{
    return screen() && screen()->indicator()->isIndicatorRunning();
}

// The tab is told by its tag, the bar's base plus the tab's index, and not by its text or place.
// Null when the tab bar has gone or no button carries that tag.
QWidget *homeTabButton(QZ_CustomTabbarViewController *tabs)
{
    for (QPushButton *button : tabs ? tabs->mTabBarView()->findChildren<QPushButton *>() : QList<QPushButton *>())
        if (button->property("tag").toInt() == QZ_CustomTabbar::kItemTagBase + QZ_CustomTabbarViewController::HomeTab)
            return button;
    return nullptr;
}

// The "定位" button of the function grid of the watch on show.
QWidget *locateButton(QWidget *window)
{
    QZ_MainViewController *home = window->findChild<QZ_MainViewController *>();
    // The home tab can hold several grids, so hidden ones are passed over; tapping a button there
    // would not be what a user can do.
    for (QZ_ShortcutView *grid : home ? home->findChildren<QZ_ShortcutView *>() : QList<QZ_ShortcutView *>())
        if (grid->isVisible() && grid->buttonForId(kLocateButtonId))
            return grid->buttonForId(kLocateButtonId);
    return nullptr;
}

// The tour uses index 0 for all watches and 2 for the phone. An index outside the array gives
// null, as does a closed screen.
QWidget *modeButton(int index)
{
    return screen() ? screen()->modeBar()->mLocTypeBtnArr().value(index) : nullptr;
}

// The head of the first watch pin no other pin covers: where a user's tap opens its callout.
std::optional<QPoint> uncoveredPinHead(QZ_CustomMapView *map)
{
    for (const QZ_CustomAnotationView *pin : map->pinLayer().annotationViews()) {
        // The head is given in the outer map's coordinates and converted to the inner view's for
        // the hit test. If pin B lies over the head of pin A, markerAt() there gives B's id, so A
        // is passed over and the search goes on to a pin that answers with its own id. With no
        // such pin there is no point to tap.
        const std::optional<QPoint> at = map->pinHeadPoint(pin->mDeviceID());
        if (at && map->mMapView() && map->mMapView()->markerAt(map->mMapView()->mapFrom(map, *at)) == pin->markerId())
            return at;
    }
    return std::nullopt;
}

using QZ_Demo::closeFlow;

} // namespace

// Alerts are answered first and the home tab is brought to the front, because the following taps
// need its watches and function grid in reach.
QZ_DemoTour QZ_LiveLocationDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // A QPointer, as the steps run later: it turns null if the tab bar is deleted, and the first
    // step requires it to be there.
    QPointer<QZ_CustomTabbarViewController> tabs = stage.tabs;
    // The text shown while no address is known. The waits compare against it, localized in the
    // same way, to tell when the address has come.
    const QString unknown = QZ_Localizable::text("当前地理位置未知");
    // Finds the home tab anew at each use; the wait for its watches comes before the taps that use
    // it without a test.
    const auto home = [window] { return window->findChild<QZ_MainViewController *>(); };
    return QZ_DemoTour(QStringLiteral("live location"))
        .require(QStringLiteral("the tab bar"), [tabs] { return tabs != nullptr; })
        // Alerts queued by earlier tours come up one after another: none may cover the screens.
        .act(QStringLiteral("answer the alerts shown"), [window] { QZ_Demo::dismissAlerts(window); })
        .tap(QStringLiteral("the home tab"), [tabs] { return homeTabButton(tabs); })
        .waitFor(QStringLiteral("the home tab's watches"), [home] { return home() && home()->mIconScrollview() && !home()->mIconScrollview()->buttons().isEmpty(); })
        .tap(QStringLiteral("the vq71 on the home tab"), [home] { return home()->mIconScrollview()->buttons().value(0); })
        .tap(QStringLiteral("\"定位\" on the home tab"), [window] { return locateButton(window); })
        .waitFor(QStringLiteral("the watch on the map with its address"),
                 [unknown] {
                     // All the conditions are needed together: the tiles can be complete while the
                     // watch is still being located, and locating can end before the address
                     // replaces the placeholder text.
                     QZ_LocationViewController *live = screen();
                     return live && live->isVisible() && liveTilesShown() && !locating()
                         && live->infoPanel()->mNotiBackView()->mNotiDetailLb()->text() != unknown;
                 })
        .shoot(QStringLiteral("100-live-watch.png"))
        // The progress bar is shot while the watch is still locating: short pauses until then.
        .settle(QZ_DemoTour::kPollMsecs)
        .tap(QStringLiteral("the refresh button"), [] { return screen()->refreshBtn(); })
        .waitFor(QStringLiteral("the progress bar"), locating)
        .shoot(QStringLiteral("101-live-refresh-progress.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .waitFor(QStringLiteral("the located watch"), [] { return screen() && !locating(); })
        .tap(QStringLiteral("the phone mode"), [] { return modeButton(2); })
        .waitFor(QStringLiteral("the phone's replayed position and its address"),
                 [unknown] {
                     // The address is read from the phone's own record, two maps deep, and not
                     // from the label the watch's wait looked at.
                     return screen() && liveTilesShown()
                         && screen()->infoPanel()->mCurPhoneDic().value(QZ_SocketKeys::kLoc).toMap().value(QZ_SocketKeys::kAddress).toString()
                         != unknown;
                 })
        .shoot(QStringLiteral("102-live-phone.png"))
        .tap(QStringLiteral("the all-watches mode"), [] { return modeButton(0); })
        .waitFor(QStringLiteral("every watch's latest position"), [] { return screen() && !locating() && liveTilesShown(); })
        .shoot(QStringLiteral("103-live-all-watches.png"))
        .tapAt(QStringLiteral("a watch pin's head"), [] { return screen()->mMapView(); },
               [](QWidget *map) { return uncoveredPinHead(static_cast<QZ_CustomMapView *>(map)); })
        .shoot(QStringLiteral("104-live-callout.png"))
        .act(QStringLiteral("close the live location"), closeFlow)
        // The SDK host mode, where this screen is the host's main screen with the wearer list.
        .act(QStringLiteral("open the host's main screen in the SDK mode"),
             [window] {
                 QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
                 // The flag is shared by the whole app, so its value is kept and put back right
                 // after the opening call. If it was already on, it stays on. The steps that
                 // follow run with the old value again.
                 const bool sdk = config->isSDkVersion();
                 config->setIsSdkVersion(true);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, window, QVariant());
                 config->setIsSdkVersion(sdk);
             })
        .waitFor(QStringLiteral("the wearer slide list"), [] { return screen() && screen()->mSlideView() && liveTilesShown(); })
        .tap(QStringLiteral("the slide list's switch"), [] { return screen()->mSlideView()->mSwitchBtn(); })
        .shoot(QStringLiteral("105-live-slide-list.png"))
        .act(QStringLiteral("close the host's main screen"), closeFlow);
}
