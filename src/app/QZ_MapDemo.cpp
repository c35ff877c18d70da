/*
 * Shows the map facade in both map vocabularies, then the place search, and leaves a numbered
 * screenshot after each state. start() runs tourVocabulary() twice, restores the saved map type
 * and goes on to placeSearch(), whose end, finish(), starts the location screens' tour. Everything
 * is chained by timers: whenTilesShown() polls until the map is complete, and after() gives the
 * window time to settle. Each round has its own screen and map, which replace the last ones in
 * mScreen and mMap.
 */
#include "QZ_MapDemo.h"

#include "QZ_BaseViewController.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_Localizable.h"
#include "QZ_LocationDemo.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_SystemConfig.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The time between two checks: 50 of these waits make 10 seconds, the limit for both the tiles and
// the search results.
constexpr int kPollMsecs = 200;
constexpr int kSettleMsecs = 600;
} // namespace

QZ_MapDemo::QZ_MapDemo(QWidget *window, QZ_NavigationController *tabNavigation, Screenshot screenshot,
                       std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mNavigation(tabNavigation), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_MapDemo::start()
{
    // Without a navigation the map part is skipped, but finish() still starts the next tour, which
    // passes done on.
    if (!mNavigation) {
        finish();
        return;
    }
    // The map type is a shared setting that both rounds overwrite, so it is kept here and put back
    // before the search opens.
    mSavedMapType = QZ_SystemConfig::shareSystemConfig()->mapType();
    // Each round takes four numbers from its first shot on: 40 to 43 here, 44 to 47 for Google.
    tourVocabulary(QZ_SystemConfig::kMapTypeAMap, 40, [this] {
        tourVocabulary(QZ_SystemConfig::kMapTypeGoogle, 44, [this] {
            QZ_SystemConfig::shareSystemConfig()->setMapType(mSavedMapType);
            placeSearch();
        });
    });
}

QVariantList QZ_MapDemo::watchRecords()
{
    // Each watch's record with its latest position, as the location screen passes them.
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    QVariantList records;
    for (const QVariant &item : data->getTotalDeviceArray()) {
        QVariantMap record = item.toMap();
        const QVariantMap latest = data->getOneDeviceLatestData(record.value(QStringLiteral("imei")).toString());
        // A watch without a valid latest position keeps the record it came with and stays in the
        // list, so the order still matches the device list.
        if (QZ_CustomMapView::isValidLocation(latest.value(QStringLiteral("loc"))))
            record.insert(QStringLiteral("loc"), latest.value(QStringLiteral("loc")));
        records.append(record);
    }
    return records;
}

void QZ_MapDemo::after(int msecs, std::function<void()> step)
{
    QTimer::singleShot(msecs, this, std::move(step));
}

void QZ_MapDemo::answerAlerts()
{
    // The watches' own alerts (a low battery, say) would cover the map: answered first.
    QZ_Demo::answerWorldAlerts(mWindow);
}

// Checks, then calls itself again after a poll with one attempt less. At zero it goes on
// regardless, so a tile that never arrives delays the tour but cannot stop it.
void QZ_MapDemo::whenTilesShown(std::function<void()> then, int attemptsLeft)
{
    // The screen lays out first: a map without its size paints no tile and misses none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QZ_MapView *map = mMap ? (mMap->mMapView() ? mMap->mMapView() : mMap->googleMapView()) : nullptr;
    const bool shown = map && map->isVisible() && !map->size().isEmpty();
    // Painted now, because the count of missing tiles read below depends on what the map has tried
    // to paint at its present size and place.
    if (shown)
        map->repaint();
    answerAlerts();
    // Tiles all in, and no busy sign over the map (an address on its way).
    const auto busy = mWindow ? mWindow->findChildren<QZ_BusyIndicatorView *>() : QList<QZ_BusyIndicatorView *>();
    // With no busy view in the window this is true as well.
    const bool idle = std::none_of(busy.cbegin(), busy.cend(), [](QZ_BusyIndicatorView *view) { return view->isVisible(); });
    const bool ready = shown && idle && map->tileLayer()->missingTileCount() == 0;
    if (ready || attemptsLeft == 0) {
        // One more poll interval passes even when all is ready, so that the last tiles are on
        // screen before the screenshot.
        after(kPollMsecs, std::move(then));
        return;
    }
    after(kPollMsecs, [this, then = std::move(then), attemptsLeft] { whenTilesShown(then, attemptsLeft - 1); });
}

void QZ_MapDemo::tourVocabulary(int mapType, int firstShot, std::function<void()> next)
{
    QZ_SystemConfig::shareSystemConfig()->setMapType(mapType);
    const QString vocabulary = mapType == QZ_SystemConfig::kMapTypeGoogle ? QStringLiteral("google") : QStringLiteral("amap");
    // Builds the file name from the round's first number: in the AMap round, index 1 with "all"
    // gives "41-map-amap-all.png".
    const auto shot = [this, firstShot, vocabulary](int index, const QString &what) {
        mScreenshot(QStringLiteral("%1-map-%2-%3.png").arg(firstShot + index).arg(vocabulary, what));
    };
    mScreen = new QZ_BaseViewController;
    // Titled with the service's name as the map choice screen writes it.
    mScreen->setTitle(QZ_Localizable::text(mapType == QZ_SystemConfig::kMapTypeGoogle ? "谷歌地图" : "高德地图"));
    mScreen->createNaviBackBtn();
    mNavigation->pushViewController(mScreen);
    mMap = new QZ_CustomMapView(mScreen->rect(), mScreen);
    auto *layout = new QVBoxLayout(mScreen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mMap);
    const QVariantList watches = watchRecords();
    const QVariantMap current = watches.value(0).toMap();
    mMap->showCurWatchLocation(current, false, std::nullopt);
    // The nested steps run long after this function has returned, so they capture the records, the
    // shot function and next by value.
    whenTilesShown([=, this] {
        shot(0, QStringLiteral("watch"));
        mMap->showAllDeviceLocation(watches, current, false, std::nullopt);
        // The camera moves first: its new tiles are asked for once it has.
        after(kSettleMsecs, [=, this] { whenTilesShown([=, this] {
            shot(1, QStringLiteral("all"));
            mMap->showPhoneLocation(current, false);
            after(1500, [=, this] {
                whenTilesShown([=, this] {
                    shot(2, QStringLiteral("phone"));
                    // Back to the single watch, so that its pin is on show for the click that
                    // opens the callout.
                    mMap->showCurWatchLocation(current, false, std::nullopt);
                    after(kSettleMsecs, [=, this] {
                        // The watch's pin opens by a click on its head, as a user opens it.
                        if (const std::optional<QPoint> head = mMap->pinHeadPoint(current.value(QStringLiteral("imei")).toString()))
                            QZ_DemoPointer::click(mMap->window(), mMap->mapTo(mMap->window(), *head));
                        after(kSettleMsecs * 2, [=, this] {
                            whenTilesShown([=, this] {
                                shot(3, QStringLiteral("callout"));
                                // Open callouts are closed before the screen is popped, so that
                                // none stays over the next round.
                                if (mWindow)
                                    for (auto *host : mWindow->findChildren<QZ_GoogleMarkerCustomWindowView *>())
                                        host->backGroudButtonClicked();
                                mNavigation->popViewController();
                                after(kSettleMsecs, next);
                            });
                        });
                    });
                });
            });
        }); });
    });
}

void QZ_MapDemo::placeSearch()
{
    auto *search = new QZ_MapSearchViewController;
    mNavigation->pushViewController(search);
    QPointer<QZ_MapSearchViewController> guard(search);
    // The search screen may be gone after the pause; the tour then ends here without its
    // screenshot.
    after(kSettleMsecs, [this, guard] {
        if (!guard) {
            finish();
            return;
        }
        guard->searchField()->setFocus();
        guard->searchField()->setText(QStringLiteral("公园"));
        // Called directly, because QLineEdit::setText() does not emit textEdited as typing does.
        guard->textFieldEditChanged();
        // The function sits behind a shared pointer so that the timer's lambda can call it again
        // after this method has returned.
        auto poll = std::make_shared<std::function<void(int)>>();
        *poll = [this, guard, poll](int attemptsLeft) {
            // Polling ends with the first result, when the screen is gone or after 50 tries; in
            // each case the screenshot is taken and the tour goes on.
            if (guard && guard->searchTableView()->count() == 0 && attemptsLeft > 0) {
                after(kPollMsecs, [poll, attemptsLeft] { (*poll)(attemptsLeft - 1); });
                return;
            }
            answerAlerts();
            after(kSettleMsecs, [this, guard] {
                mScreenshot(QStringLiteral("48-map-search.png"));
                if (guard)
                    guard->cancelAction();
                after(kSettleMsecs, [this] { finish(); });
            });
        };
        (*poll)(50);
    });
}

// The done callback is handed on and not run here. The next tour is a child of this object, so
// this demo has to live until that tour ends.
void QZ_MapDemo::finish()
{
    (new QZ_LocationDemo(mWindow, mScreenshot, mDone, this))->start();
}
