/*
 * Builds the list of steps that walks the map through two services in turn and takes screenshots
 * on the way. Putting the list together touches no screen: the steps are lambdas that fill and
 * read one shared MapStage when they run. vocabulary() makes the pass for one service and ends
 * with a tap on the back button, so the next pass starts from the same stack. The map type in use
 * is noted before the first pass and written back after the second, before the place search opens.
 */
#include "QZ_MapDemo.h"

#include "QZ_BaseViewController.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CustomMapView.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_LiveLocationRecords.h"
#include "QZ_Localizable.h"
#include "QZ_LocationDemo.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// The camera's move to a new view, with nothing to poll until its new tiles are asked for.
constexpr int kCameraMsecs = 700;

// Shared by the steps of both passes. The widgets belong to the window's own object tree, so they
// are held in QPointers, which turn null when a screen is destroyed; the map is replaced by each
// pass.
struct MapStage {
    QPointer<QWidget> window;
    QPointer<QZ_NavigationController> stack;
    QPointer<QZ_CustomMapView> map;
    QList<QZ_CustomAnotation> watches;
    // Filled by a step of the tour, not when the tour is built, so it holds the type in force just
    // before the first change.
    int savedMapType = 0;

    // The first watch of the list counts as the current one; with an empty list, value(0) gives a
    // default-made pin instead of failing.
    QZ_CustomAnotation current() const { return watches.value(0); }
};

// Each watch's pin at its latest position, as the location screen passes them.
QList<QZ_CustomAnotation> watchPins()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    QList<QZ_CustomAnotation> pins;
    // Works on a copy of each record. The latest position replaces the record's own only if it is
    // valid; otherwise the record goes on to pinOf() with the location it already had, so a watch
    // without a fresh fix still gets its entry in the list.
    for (const QVariant &item : data->getTotalDeviceArray()) {
        QVariantMap record = item.toMap();
        const QVariantMap latest = data->getOneDeviceLatestData(record.value(QZ_SocketKeys::kImei).toString());
        if (QZ_CustomMapView::isValidLocation(latest.value(QZ_SocketKeys::kLoc)))
            record.insert(QZ_SocketKeys::kLoc, latest.value(QZ_SocketKeys::kLoc));
        pins.append(QZ_LiveLocationRecords::pinOf(record));
    }
    return pins;
}

// The map's tiles in view all in, and no busy sign over it (an address on its way).
bool mapTilesShown(const MapStage &stage)
{
    // The screen lays out first: a map without its size paints no tile and misses none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Takes whichever of the facade's two map views exists, the first one before the Google one,
    // so the same wait serves both passes.
    QZ_MapView *view = stage.map ? (stage.map->mMapView() ? stage.map->mMapView() : stage.map->googleMapView()) : nullptr;
    // A hidden or empty view could report no missing tiles without having asked for one, so it
    // counts as not ready and the wait goes on.
    if (!view || !view->isVisible() || view->size().isEmpty() || !stage.window)
        return false;
    // Busy signs are looked for in the whole window, and a hidden one doesn't count. With no sign
    // at all, none_of is true and only the tiles decide.
    const auto busy = stage.window->findChildren<QZ_BusyIndicatorView *>();
    return std::none_of(busy.cbegin(), busy.cend(), [](QZ_BusyIndicatorView *sign) { return sign->isVisible(); })
        && view->tileLayer()->missingTileCount() == 0;
}

// A button of the stack's bar ("naviBackBtn", "naviRightBtn") as it shows now.
QWidget *mapBarButton(QZ_NavigationController *stack, const char *name)
{
    // A null stack gives an empty list and so a null button. Hidden buttons of the same name are
    // passed over.
    for (QPushButton *button : stack ? stack->navigationBar()->findChildren<QPushButton *>(QLatin1String(name)) : QList<QPushButton *>())
        if (button->isVisible())
            return button;
    return nullptr;
}

// One pass over the map for one service, using four shot numbers from firstShot on: 40 gives 40 to
// 43, and 44 gives 44 to 47.
QZ_DemoTour vocabulary(const std::shared_ptr<MapStage> &stage, int mapType, int firstShot)
{
    const bool google = mapType == QZ_SystemConfig::kMapTypeGoogle;
    const QString name = google ? QStringLiteral("google") : QStringLiteral("amap");
    // Index 2 with "phone" in the Google pass, which starts at 44, gives
    // "46-map-google-phone.png".
    const auto shot = [firstShot, name](int index, const char *what) {
        return QStringLiteral("%1-map-%2-%3.png").arg(firstShot + index).arg(name, QLatin1String(what));
    };
    const auto shown = [stage] { return mapTilesShown(*stage); };
    return QZ_DemoTour(name)
        .act(QStringLiteral("a screen with the ") + name + QStringLiteral(" map and the current watch"),
             [stage, mapType, google] {
                 // The type is written before the screen and its map are made, so they are built
                 // with this pass's service already set.
                 QZ_SystemConfig::shareSystemConfig()->setMapType(mapType);
                 auto *screen = new QZ_BaseViewController;
                 // Titled with the service's name as the map choice screen writes it.
                 screen->setTitle(QZ_Localizable::text(google ? "谷歌地图" : "高德地图"));
                 screen->createNaviBackBtn();
                 stage->stack->pushViewController(screen);
                 // The map is a child of the screen and goes with it when the screen is destroyed.
                 stage->map = new QZ_CustomMapView(screen->rect(), screen);
                 auto *layout = new QVBoxLayout(screen);
                 layout->setContentsMargins(0, 0, 0, 0);
                 layout->addWidget(stage->map);
                 // Taken once per pass: the later steps show these same pins, even if a watch
                 // reports a new position meanwhile.
                 stage->watches = watchPins();
                 stage->map->showCurWatchLocation(stage->current(), false, std::nullopt);
             })
        .waitFor(QStringLiteral("the watch's tiles"), shown)
        .shoot(shot(0, "watch"))
        .act(QStringLiteral("all watches on the map"),
             [stage] { stage->map->showAllDeviceLocation(stage->watches, stage->current(), false, std::nullopt); })
        .pause(kCameraMsecs)
        .waitFor(QStringLiteral("all watches' tiles"), shown)
        .shoot(shot(1, "all"))
        .act(QStringLiteral("the phone on the map"), [stage] { stage->map->showPhoneLocation(stage->current(), false); })
        .pause(kCameraMsecs)
        .waitFor(QStringLiteral("the phone's tiles"), shown)
        .shoot(shot(2, "phone"))
        .act(QStringLiteral("the current watch on the map again"),
             [stage] { stage->map->showCurWatchLocation(stage->current(), false, std::nullopt); })
        .pause(kCameraMsecs)
        .tapAt(QStringLiteral("the watch pin's head"), [stage] { return stage->map.data(); },
               [stage](QWidget *) { return stage->map->pinHeadPoint(stage->current().mDeviceID); })
        .pause(kCameraMsecs)
        .waitFor(QStringLiteral("the callout's tiles"), shown)
        .shoot(shot(3, "callout"))
        // A tap beside the callout, on its host's clear background, closes it.
        .then(QStringLiteral("close the callouts shown"),
              [stage] {
                  // Built when the step runs, because only then is it known which callouts are
                  // open. With none open the tour is empty and the back button comes next.
                  QZ_DemoTour close(QStringLiteral("close the callouts"));
                  for (auto *host : stage->window->findChildren<QZ_GoogleMarkerCustomWindowView *>())
                      if (host->isVisible())
                          close.tapAt(QStringLiteral("beside the callout"), [host = QPointer<QWidget>(host->backGroudBtn())] { return host.data(); },
                                      [](QWidget *) { return std::optional<QPoint>(QPoint(1, 1)); });
                  return close;
              })
        .tap(QStringLiteral("the back button"), [stage] { return mapBarButton(stage->stack, "naviBackBtn"); });
}

QZ_MapSearchViewController *searchScreen(const MapStage &stage)
{
    return QZ_Demo::topOf<QZ_MapSearchViewController>(stage.stack);
}
} // namespace

QZ_DemoTour QZ_MapDemo::tour(const QZ_DemoStage &stage)
{
    // The lambdas hold copies of this pointer, which keeps the state alive after the function has
    // returned.
    const auto map = std::make_shared<MapStage>();
    map->window = stage.window;
    map->stack = stage.stack;
    return QZ_DemoTour(QStringLiteral("map"))
        .require(QStringLiteral("the tab's stack"), [map] { return map->stack != nullptr; })
        .act(QStringLiteral("note the map chosen"), [map] { map->savedMapType = QZ_SystemConfig::shareSystemConfig()->mapType(); })
        .append(vocabulary(map, QZ_SystemConfig::kMapTypeAMap, 40))
        .append(vocabulary(map, QZ_SystemConfig::kMapTypeGoogle, 44))
        .act(QStringLiteral("the map chosen back"), [map] { QZ_SystemConfig::shareSystemConfig()->setMapType(map->savedMapType); })
        .act(QStringLiteral("open the place search"), [map] { map->stack->pushViewController(new QZ_MapSearchViewController); })
        .type(QStringLiteral("a place's name"), [map]() -> QWidget * { return searchScreen(*map) ? searchScreen(*map)->searchField() : nullptr; },
              QStringLiteral("公园"))
        .waitFor(QStringLiteral("the simulator's suggestions"), [map] { return searchScreen(*map)->searchTableView()->count() > 0; })
        .shoot(QStringLiteral("48-map-search.png"))
        .tap(QStringLiteral("\"取消\""), [map] { return mapBarButton(map->stack, "naviRightBtn"); })
        .append(QZ_LocationDemo::tour(stage));
}
