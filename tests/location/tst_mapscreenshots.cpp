/*
 * Renders the map facade in a 375 by 667 window for each map type, waits until no tile is missing
 * and saves the window as a PNG. Each test row first goes through prepare(), which resets the
 * fixture, deploys the simulated services, installs a tile source and stores data for the demo
 * watches. Only then does the row build its facade, show the content it wants and let pending
 * turns run. The images are not compared with references: a row fails on the content type, the
 * button count, tiles that never arrive or a file that cannot be written.
 */
#include "MapServicesWorld.h"
#include "MapTestFixture.h"
#include "QZTest.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomCallOutView.h"
#include "QZ_CustomMapView.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerLayer.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_HttpMapTileSource.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"

#include <QDir>

using namespace MapTestFixture;

// Each facade mode on both vocabularies, and the four-button ring, over the simulator's tiles;
// the screenshots go to the build folder's screenshots/.
class TstMapScreenshots : public QObject {
    Q_OBJECT

    MapServicesWorld mWorld;
    QZ_ScriptedPhonePosition mPhone;

    // Builds the same three watches on every call, so the tests can ask for them again and get
    // values that match what prepare() stored.
    static QVariantList demoWatches()
    {
        return {watch(kWatchA, loc(22.5425, 114.0586, 120, 2)), watch(kWatchB, loc(22.5336, 114.0542, 300, 1), "p3708"),
                watch(kWatchC, loc(22.5484, 114.0633, 40, 0), "vq18w")};
    }

    // Installs the tile source by address, so the caller must own it and keep it alive for as long
    // as the map can ask for tiles.
    void prepare(int mapType, QZ_HttpMapTileSource &tiles)
    {
        const QVariantList watches = demoWatches();
        reset(mPhone, mapType, watches);
        QVERIFY(mWorld.deploy());
        QZ_MapTileSource::install(&tiles);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QStringList heads{"xiaoming", "xiaohong", "xiaogang"};
        // Heads and watches are paired by index: i = 0 gives kWatchA the picture xiaoming.png. A
        // fourth watch would need a fourth name, because at(i) must stay in range.
        for (int i = 0; i < watches.size(); ++i) {
            const QVariantMap w = watches.at(i).toMap();
            data->saveOneDeviceHeadImgWithWearID(QImage(QZ_SOURCE_DIR "/tools/devserver/world/heads/" + heads.at(i) + ".png"),
                                                 w.value("wearID"));
            data->saveOneDeviceLatestDataWithImei(
                {{"imei", w.value("imei")}, {"loc", w.value("loc")}, {"wifis", QVariantList{QVariantMap{{"mac", "a"}}}}},
                w.value("imei").toString());
        }
    }

    // The comma expression paints first and then reads the count, and the macro repeats both until
    // the count is 0 or the time runs out. The inner parentheses keep the comma from splitting the
    // macro's arguments.
    static void waitForTiles(QWidget &window, QZ_MapView *map)
    {
        // Each paint asks for the tiles in view that are not there yet.
        QTRY_VERIFY_WITH_TIMEOUT((window.grab(), map->tileLayer()->missingTileCount() == 0), QZTest::kEventMsecs);
    }

    static void save(QWidget &window, const QString &name)
    {
        // The folder sits beside the executable's directory, not inside it. mkpath() also succeeds
        // when the folder already exists.
        const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(folder);
        QVERIFY(window.grab().save(folder + "/" + name + ".png"));
    }

private slots:
    // Runs before every data row, so no row starts with tiles cached by an earlier one.
    void init() { QDir(mWorld.tileCache()).removeRecursively(); }
    // The installed source is a local of the test function, so the global pointer is cleared after
    // each row, including one that failed.
    void cleanup() { QZ_MapTileSource::install(nullptr); }

    void modes_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<int>("mode");
        // Two map types times three modes give six rows, from amap-watch to google-all.
        for (const auto &[type, name] : {std::pair{QZ_SystemConfig::kMapTypeAMap, "amap"},
                                         std::pair{QZ_SystemConfig::kMapTypeGoogle, "google"}}) {
            QTest::addRow("%s-watch", name) << type << 0;
            QTest::addRow("%s-phone", name) << type << 1;
            QTest::addRow("%s-all", name) << type << 2;
        }
    }

    void modes()
    {
        QFETCH(int, mapType);
        QFETCH(int, mode);
        // Declared before the window and the facade, so it is destroyed after them and outlives
        // the map that draws its tiles.
        QZ_HttpMapTileSource tiles(mWorld.tileCache());
        prepare(mapType, tiles);
        QWidget window;
        window.resize(375, 667);
        QZ_CustomMapView facade(QRect(0, 0, 375, 667), &window);
        window.show();
        const QVariantList watches = demoWatches();
        if (mode == 0)
            facade.showCurWatchLocation(pinOf(watches.first().toMap()), false, std::nullopt);
        else if (mode == 1)
            facade.showPhoneLocation(pinOf(watches.first().toMap()), false);
        else
            facade.showAllDeviceLocation(pinsOf(watches), pinOf(watches.first().toMap()), false, std::nullopt);
        nextTurns();
        // The phone moves only after the content is shown, so the new position comes to a map
        // already on display; the turns that follow let it be handled before the picture.
        mPhone.moveTo(QGeoCoordinate(22.5405, 114.0575));
        nextTurns();
        QZ_MapView *map = mapType == QZ_SystemConfig::kMapTypeGoogle ? facade.googleMapView() : facade.mMapView();
        waitForTiles(window, map);
        // The row's mode number is also the facade's content type: 0 for one watch, 1 for the
        // phone, 2 for all devices.
        QCOMPARE(facade.mCurContentType(), mode);
        // The mode also indexes the name list, so Google with mode 2 is saved as
        // location-google-all.png.
        save(window, QStringLiteral("location-%1-%2")
                         .arg(mapType == QZ_SystemConfig::kMapTypeGoogle ? "google" : "amap",
                              QStringList{"watch", "phone", "all"}.at(mode)));
    }

    void ringWithFourButtons_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::newRow("amap") << QZ_SystemConfig::kMapTypeAMap;
        QTest::newRow("google") << QZ_SystemConfig::kMapTypeGoogle;
    }

    void ringWithFourButtons()
    {
        QFETCH(int, mapType);
        QZ_HttpMapTileSource tiles(mWorld.tileCache());
        prepare(mapType, tiles);
        QWidget window;
        window.resize(375, 667);
        QZ_KeyWindow::setWindow(&window);
        QZ_CustomMapView facade(QRect(0, 0, 375, 667), &window);
        window.show();
        facade.showCurWatchLocation(pinOf(demoWatches().first().toMap()), false, std::nullopt);
        nextTurns();
        QZ_CustomCallOutView *ring = nullptr;
        // The two map types reach the ring differently. On Google the marker is tapped and the
        // window view is looked up among the window's children after further turns; otherwise the
        // first annotation view is selected and its callout read directly.
        if (mapType == QZ_SystemConfig::kMapTypeGoogle) {
            facade.markerLayer()->tapMarker(facade.markerLayer()->googleMarkerArray().first()->googleMarker);
            nextTurns();
            ring = window.findChild<QZ_GoogleMarkerCustomWindowView *>()->mCalloutView();
        } else {
            facade.pinLayer().selectAnnotationView(facade.pinLayer().annotationViews().first());
            ring = facade.pinLayer().annotationViews().first()->mCalloutView();
        }
        QZ_Timing::advance(1000);
        QCOMPARE(ring->buttons().size(), 4);
        waitForTiles(window, mapType == QZ_SystemConfig::kMapTypeGoogle ? facade.googleMapView() : facade.mMapView());
        save(window, QStringLiteral("location-%1-callout").arg(mapType == QZ_SystemConfig::kMapTypeGoogle ? "google" : "amap"));
        QZ_KeyWindow::setWindow(nullptr);
    }
};

QZ_TEST_REGISTER(TstMapScreenshots)
#include "tst_mapscreenshots.moc"
