/*
 * Tours the live location screen as a user would work it, by clicking its own buttons and waiting
 * for each result before the screenshot. QZ_DemoSteps carries the sequence: each method acts, then
 * hands it a condition to wait for and the continuation that leads to the next method. The screen
 * is never stored; screen() looks it up from the current flow each time, so a closed screen shows
 * up as null. The last part reopens the screen in SDK host mode. The done callback belongs to the
 * steps object, so the tour ends through its finish(), with a reason when it stops early.
 */
#include "QZ_LiveLocationDemo.h"

#include "QZLib.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapView.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_KeyWindow.h"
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
#include <QPushButton>

namespace {
constexpr int kLocatingMsecs = 1500; // inside the simulated watch's time to locate
} // namespace

QZ_LiveLocationDemo::QZ_LiveLocationDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                                         std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mTabs(tabs), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("live location"), std::move(done), this))
{
    // Set once here, so that the steps need not each clear the alerts that would cover the window.
    mSteps->setBeforeEachStep([this] { QZ_Demo::dismissAlerts(mWindow); });
}

// Returns null when no flow is open or when another screen is on top, so the wait conditions test
// it before reading anything from it.
QZ_LocationViewController *QZ_LiveLocationDemo::screen() const
{
    QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi();
    return flow ? qobject_cast<QZ_LocationViewController *>(flow->topViewController()) : nullptr;
}

bool QZ_LiveLocationDemo::tilesShown() const
{
    QZ_LocationViewController *live = screen();
    if (!live)
        return false;
    QZ_CustomMapView *map = live->mMapView();
    // The facade shows one of two map views: the first is taken when it exists, otherwise the
    // Google one. With neither, the tiles count as not shown.
    QZ_MapView *view = map->mMapView() ? map->mMapView() : map->googleMapView();
    return view && view->tileLayer()->missingTileCount() == 0;
}

void QZ_LiveLocationDemo::start()
{
    if (!mTabs || !mWindow) {
        mSteps->finish(QStringLiteral("no tab bar"));
        return;
    }
    // The bar's highlighted item and the controller's page are set separately, both to the first
    // tab.
    mTabs->mTabBarView()->setMSelectIndex(0);
    mTabs->setTabBarSelectIndex(0);
    // Looks the home tab up on each call instead of keeping a pointer; the wait below also needs
    // its icon strip to exist before a watch can be picked from it.
    const auto home = [this] { return mWindow->findChild<QZ_MainViewController *>(); };
    mSteps->waitFor(QStringLiteral("the home tab"), [home] { return home() && home()->mIconScrollview(); }, [this, home] {
        home()->mIconScrollview()->buttons().value(0)->click(); // the vq71
        mSteps->later([this] { openFromHomeTab(); });
    });
}

void QZ_LiveLocationDemo::openFromHomeTab()
{
    QZ_MainViewController *home = mWindow->findChild<QZ_MainViewController *>();
    QZ_ShortcutButton *locate = nullptr;
    // The function grid of the watch on show.
    for (QZ_ShortcutView *grid : home ? home->findChildren<QZ_ShortcutView *>() : QList<QZ_ShortcutView *>())
        if (grid->isVisible() && grid->buttonForId(2))
            locate = grid->buttonForId(2);
    if (!locate) {
        mSteps->finish(QStringLiteral("no 定位 button on the home tab"));
        return;
    }
    locate->click();
    // The placeholder shown while no address is known. The wait below compares against it, so an
    // address counts as arrived once the label reads anything else.
    const QString unknown = QZ_Localizable::text("当前地理位置未知");
    mSteps->waitFor(
        QStringLiteral("the watch on the map with its address"),
        [this, unknown] {
            // All four conditions matter for the picture: the screen visible, the map complete,
            // the locating progress over and the address filled in.
            QZ_LocationViewController *live = screen();
            return live && live->isVisible() && tilesShown() && !live->indicator()->isIndicatorRunning()
                   && live->infoPanel()->mNotiBackView()->mNotiDetailLb()->text() != unknown;
        },
        [this] {
            shoot(QStringLiteral("100-live-watch.png"));
            refresh();
        });
}

void QZ_LiveLocationDemo::refresh()
{
    screen()->refreshBtn()->click();
    // Uses its own delay instead of the default pause, so that the check falls while the watch is
    // still locating and the progress bar is on screen.
    mSteps->later(
        [this] {
            // If locating has already ended, this screenshot is left out and the tour carries on,
            // since the wait below is then met straight away.
            if (screen() && screen()->indicator()->isIndicatorRunning())
                shoot(QStringLiteral("101-live-refresh-progress.png"));
            mSteps->waitFor(QStringLiteral("the located watch"), [this] { return screen() && !screen()->indicator()->isIndicatorRunning(); },
                            [this] { phoneMode(); });
        },
        kLocatingMsecs);
}

void QZ_LiveLocationDemo::phoneMode()
{
    // The mode buttons are reached by position: index 2 is the phone here, and allWatches() uses
    // index 0.
    screen()->modeBar()->mLocTypeBtnArr().at(2)->click();
    const QString unknown = QZ_Localizable::text("当前地理位置未知");
    mSteps->waitFor(
        QStringLiteral("the phone's replayed position and its address"),
        [this, unknown] {
            // The address is read from the phone's own record, not from the label that the watch
            // step checked.
            return screen() && tilesShown()
                   && screen()->infoPanel()->mCurPhoneDic().value(QStringLiteral("loc")).toMap().value(QStringLiteral("address")).toString() != unknown;
        },
        [this] {
            shoot(QStringLiteral("102-live-phone.png"));
            allWatches();
        });
}

void QZ_LiveLocationDemo::allWatches()
{
    screen()->modeBar()->mLocTypeBtnArr().at(0)->click();
    mSteps->waitFor(
        QStringLiteral("every watch's latest position"), [this] { return screen() && !screen()->indicator()->isIndicatorRunning() && tilesShown(); },
        [this] {
            shoot(QStringLiteral("103-live-all-watches.png"));
            callout();
        });
}

void QZ_LiveLocationDemo::callout()
{
    QZ_CustomMapView *map = screen()->mMapView();
    // The first watch pin whose head no other pin covers: where a user's click opens its ring.
    std::optional<QPoint> head;
    // Pins can overlap, so a hit test at each pin's head must return that pin's own marker. The
    // head point is in the facade's coordinates and is mapped into the inner map view for the
    // test. If the first pin's head lies under the second, for example, the test returns the
    // second's id and the loop moves on.
    for (const QZ_CustomAnotationView *pin : map->pinLayer().annotationViews()) {
        const std::optional<QPoint> at = map->pinHeadPoint(pin->mDeviceID());
        if (at && map->mMapView() && map->mMapView()->markerAt(map->mMapView()->mapFrom(map, *at)) == pin->markerId()) {
            head = at;
            break;
        }
    }
    if (!head) {
        mSteps->finish(QStringLiteral("no watch pin on the map"));
        return;
    }
    // Opened by a click on the pin's head, as a user opens it.
    QZ_DemoPointer::click(map->window(), map->mapTo(map->window(), *head));
    // The pause lets the callout open before the screenshot, and the one after close() lets the
    // old flow go before slideList() opens a new one.
    mSteps->later([this] {
        shoot(QStringLiteral("104-live-callout.png"));
        close();
        mSteps->later([this] { slideList(); });
    });
}

void QZ_LiveLocationDemo::slideList()
{
    // The SDK host mode, where this screen is the host's main screen with the wearer list.
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    // The mode is global state, so it is switched on only around the router call and put back to
    // its earlier value at once; the rest of the demo then runs in the mode it started in.
    const bool sdk = config->isSDkVersion();
    config->setIsSdkVersion(true);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, mWindow, QVariant());
    config->setIsSdkVersion(sdk);
    // The slide view's presence tells that the screen came up in its host form; only then is there
    // a switch button to click.
    mSteps->waitFor(QStringLiteral("the wearer slide list"), [this] { return screen() && screen()->mSlideView() && tilesShown(); }, [this] {
        screen()->mSlideView()->mSwitchBtn()->click();
        mSteps->later([this] {
            shoot(QStringLiteral("105-live-slide-list.png"));
            close();
            mSteps->later([this] { mSteps->finish(); });
        });
    });
}

void QZ_LiveLocationDemo::shoot(const QString &name)
{
    // Alerts queued by earlier tours come up one after another: none may cover the screen.
    for (int i = 0; i < 4; ++i)
        QZ_Demo::dismissAlerts(mWindow);
    mScreenshot(name);
}

void QZ_LiveLocationDemo::close()
{
    if (QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi())
        flow->dismissViewController();
}
