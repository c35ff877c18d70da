/*
 * Checks QZ_CustomMapView against scripted watches and a scripted phone, on AMap and on Google. A
 * typical test calls reset() with the map type and the watches, builds a facade of 375 x 667,
 * calls one of its show methods and lets nextTurns() pass before it compares pins, circles, camera
 * and phone state. The helpers mapOf() and pinCount() hide which of the two maps is in use, so
 * that one test body can serve both. The phone is shared by the tests and has to be reset before a
 * facade is built. The last test needs no map and checks the rule for a usable location.
 */
#include "MapTestFixture.h"
#include "QZTest.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapView.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerLayer.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_MapView.h"

#include <optional>

using namespace MapTestFixture;

// The map facade on both vocabularies: what each mode puts on the map, where it turns the map,
// the all-watches fit and the phone position.
class TstCustomMapView : public QObject {
    Q_OBJECT

    QZ_ScriptedPhonePosition mPhone;

    // The facade has a separate accessor for each map type. Anything other than Google is taken as
    // AMap.
    static QZ_MapView *mapOf(const QZ_CustomMapView &facade)
    {
        return facade.mapType() == QZ_SystemConfig::kMapTypeGoogle ? facade.googleMapView() : facade.mMapView();
    }
    // Google watches are counted in the marker layer and AMap watches in the pin layer, so a test
    // can compare one number for both.
    static int pinCount(const QZ_CustomMapView &facade)
    {
        return int(facade.mapType() == QZ_SystemConfig::kMapTypeGoogle ? facade.markerLayer()->googleMarkerArray().size()
                                                                         : facade.pinLayer().annotations().size());
    }
    // Gives the fills in the order of the map's overlays. Comparing the whole list also catches a
    // circle too many, for instance one left from an earlier show.
    static QList<QColor> circleFills(QZ_MapView *map)
    {
        QList<QColor> fills;
        for (const QZ_MapView::Overlay &overlay : map->overlays())
            fills << overlay.fill;
        return fills;
    }

private slots:
    // Gives each test and each data row a fresh phone and AMap. Tests that need Google or
    // particular watches call reset() again before they build the facade.
    void init() { reset(mPhone, QZ_SystemConfig::kMapTypeAMap); }

    void oneWatch_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<QVariantMap>("shown");
        QTest::addColumn<bool>("savedView");
        QTest::addColumn<int>("pins");
        QTest::addColumn<QList<QColor>>("circles");
        QTest::addColumn<bool>("phoneShown");
        QTest::addColumn<double>("expectedZoomOrSpan"); // Google zoom, AMap longitude span; 0: unchanged

        const int amap = QZ_SystemConfig::kMapTypeAMap;
        const int google = QZ_SystemConfig::kMapTypeGoogle;
        // The fill tells how the position was found. In the rows below type 2 draws the WiFi
        // colour and type 1 the base-station colour, while type 3 and a location without a type
        // draw the GPS colour. The alpha of 77 out of 255 leaves about 70 percent of the map
        // showing through.
        const QColor wifi(249, 115, 56, 77), base(103, 221, 84, 77), gps(10, 148, 255, 77);
        QTest::newRow("amap: valid, WiFi circle, default span")
            << amap << watch(kWatchA, loc(22.5431, 114.0579, 80, 2)) << false << 1 << QList<QColor>{wifi} << false << 0.015;
        // Latitude, longitude, radius and type may all come as text. They have to give the same
        // pin and span as numbers do.
        QTest::newRow("amap: numeric texts, base-station circle")
            << amap << watch(kWatchA, loc("22.5431", "114.0579", "35", "1")) << false << 1 << QList<QColor>{base} << false
            << 0.015;
        QTest::newRow("amap: WiFi corrected draws as GPS")
            << amap << watch(kWatchA, loc(22.5431, 114.0579, 40, 3)) << false << 1 << QList<QColor>{gps} << false << 0.015;
        // A radius of 0 drops the circle but keeps the pin, so a missing circle does not mean a
        // missing location.
        QTest::newRow("amap: radius 0 has no circle")
            << amap << watch(kWatchA, loc(22.5431, 114.0579, 0)) << false << 1 << QList<QColor>{} << false << 0.015;
        // The 0.0 is not compared here. With a saved view on AMap the test expects the span that
        // the map had before the call.
        QTest::newRow("amap: saved region keeps its span")
            << amap << watch(kWatchA, loc(22.5431, 114.0579)) << true << 1 << QList<QColor>{gps} << false << 0.0;
        QTest::newRow("amap: missing loc shows the phone")
            << amap << watch(kWatchA, QVariant()) << false << 0 << QList<QColor>{} << true << 0.0;
        // The pair (0, 0) is treated like a missing location: no pin, no circle, and the phone is
        // shown in its place.
        QTest::newRow("amap: (0, 0) shows the phone")
            << amap << watch(kWatchA, loc(0, 0)) << false << 0 << QList<QColor>{} << true << 0.0;
        QTest::newRow("amap: unreadable latitude shows the phone")
            << amap << watch(kWatchA, loc(QVariantList{1}, 114.0)) << false << 0 << QList<QColor>{} << true << 0.0;
        QTest::newRow("google: valid, zoom 15")
            << google << watch(kWatchA, loc(22.5431, 114.0579, 80, 1)) << false << 1 << QList<QColor>{base} << false << 15.0;
        // The saved camera looks at (10, 10) with zoom 12. The map must still turn to the watch
        // and take over just the 12.
        QTest::newRow("google: saved camera gives its zoom only")
            << google << watch(kWatchA, loc(22.5431, 114.0579, 80, 1)) << true << 1 << QList<QColor>{base} << false << 12.0;
        QTest::newRow("google: radius 0 has no circle")
            << google << watch(kWatchA, loc(22.5431, 114.0579, 0)) << false << 1 << QList<QColor>{} << false << 15.0;
        QTest::newRow("google: missing loc turns to the phone")
            << google << watch(kWatchA, QVariant()) << false << 0 << QList<QColor>{} << true << 0.0;
    }

    void oneWatch()
    {
        QFETCH(int, mapType);
        QFETCH(QVariantMap, shown);
        QFETCH(bool, savedView);
        QFETCH(int, pins);
        QFETCH(QList<QColor>, circles);
        QFETCH(bool, phoneShown);
        QFETCH(double, expectedZoomOrSpan);
        reset(mPhone, mapType, {shown});
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        QZ_MapView *map = mapOf(facade);
        const bool google = mapType == QZ_SystemConfig::kMapTypeGoogle;
        // AMap gets its saved view by setting the region beforehand, while Google gets it as the
        // optional argument of the call. Both ways are needed for the savedView column to work on
        // both maps.
        if (savedView && !google)
            facade.setMRegion({QGeoCoordinate(22.6, 114.1), 0.05, 0.05});
        // Read back from the map and not assumed to be 0.05, so the later check compares with the
        // span the map really holds.
        const double savedSpan = map->region().longitudeDelta;
        const QZ_CameraPosition before = map->camera();
        std::optional<QZ_CameraPosition> saved;
        if (savedView && google)
            saved = QZ_CameraPosition{QGeoCoordinate(10, 10), 12};

        facade.showCurWatchLocation(pinOf(shown), savedView, saved);
        // The results are read after nextTurns() and not straight after the call.
        nextTurns();

        QCOMPARE(facade.mCurContentType(), 0);
        QCOMPARE(pinCount(facade), pins);
        QCOMPARE(circleFills(map), circles);
        QCOMPARE(map->showsUserLocation(), phoneShown);
        if (pins == 0) {
            // The map waits for the phone's first position.
            QCOMPARE(map->camera().target, before.target);
            // Without a pin there is no spot to look at, so the zoom or span of such a row is
            // never compared.
            return;
        }
        const QGeoCoordinate spot(22.5431, 114.0579);
        // distanceTo() gives metres, so the camera may be off by less than a centimetre.
        QVERIFY(map->camera().target.distanceTo(spot) < 0.01);
        if (google)
            QCOMPARE(map->camera().zoom, expectedZoomOrSpan);
        else
            QCOMPARE(float(map->region().longitudeDelta), float(savedView ? savedSpan : expectedZoomOrSpan));
    }

    void everyShowReplacesTheShownRecord()
    {
        // The first watch has a pin and a circle, so there is something that could wrongly stay
        // when the second one is shown.
        const QVariantMap located = watch(kWatchA, loc(22.5431, 114.0579, 60, 2));
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap, {located});
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        facade.showCurWatchLocation(pinOf(located), false, std::nullopt);
        nextTurns();
        facade.showCurWatchLocation(pinOf(watch(kWatchB, QVariant())), false, std::nullopt);
        nextTurns();
        // The second watch has no position of its own: neither the first's pin nor its position stay.
        QVERIFY(facade.pinLayer().annotations().isEmpty());
        QVERIFY(!facade.shownWatch().isLocated());
        QCOMPARE(facade.shownWatch().mDeviceID, kWatchB);
        QVERIFY(facade.mMapView()->showsUserLocation());
    }

    void phoneCentresOnceWhenTheWatchHasNoLocation_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::newRow("amap") << QZ_SystemConfig::kMapTypeAMap;
        QTest::newRow("google") << QZ_SystemConfig::kMapTypeGoogle;
    }

    // Follows the phone's updates through their whole life: showing a watch without a location
    // starts them, the first position moves the map there, and that same position ends them.
    void phoneCentresOnceWhenTheWatchHasNoLocation()
    {
        QFETCH(int, mapType);
        const QVariantMap lost = watch(kWatchA, QVariant());
        reset(mPhone, mapType, {lost});
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        facade.showCurWatchLocation(pinOf(lost), false, std::nullopt);
        nextTurns();
        // Has to hold before moveTo(), since the position is meant to arrive through updates that
        // the facade itself started.
        QVERIFY(mPhone.isRunning());
        const QGeoCoordinate phone(22.5300, 114.0500);
        mPhone.moveTo(phone);
        nextTurns();
        QZ_MapView *map = mapOf(facade);
        QVERIFY(map->camera().target.distanceTo(phone) < 0.01);
        // The phone is shown at zoom 16, one step closer than the 15 used for a located watch.
        if (mapType == QZ_SystemConfig::kMapTypeGoogle)
            QCOMPARE(map->camera().zoom, 16.0);
        // Shown once, then switched off: a later position moves nothing.
        QVERIFY(!map->showsUserLocation());
        QVERIFY(!mPhone.isRunning());
    }

    void allWatchesFitOnAMap_data()
    {
        QTest::addColumn<QVariantList>("watches");
        QTest::addColumn<QVariantMap>("current");
        QTest::addColumn<int>("pins");
        QTest::addColumn<QGeoCoordinate>("center");
        QTest::addColumn<QGeoCoordinate>("farthest"); // invalid: the smallest span

        const QVariantMap a = watch(kWatchA, loc(22.5431, 114.0579, 80, 2));
        const QVariantMap b = watch(kWatchB, loc(22.5330, 114.0551, 0, 1));
        const QVariantMap c = watch(kWatchC, loc(22.5478, 114.0642));
        const QVariantMap lost = watch(kWatchB, QVariant());
        QTest::newRow("one valid watch") << QVariantList{a, lost} << a << 1 << QGeoCoordinate(22.5431, 114.0579)
                                         << QGeoCoordinate();
        QTest::newRow("all at one spot")
            << QVariantList{a, watch(kWatchB, loc(22.5431, 114.0579)), watch(kWatchC, loc(22.5431, 114.0579))} << a << 3
            << QGeoCoordinate(22.5431, 114.0579) << QGeoCoordinate();
        // Seen from the first watch, the second is about 1.16 km away and the third about 0.83 km,
        // so the second one decides the span.
        QTest::newRow("the farthest watch sets the span")
            << QVariantList{a, b, c} << a << 3 << QGeoCoordinate(22.5431, 114.0579) << QGeoCoordinate(22.5330, 114.0551);
        // The current watch cannot be the centre here. The list is b, a and the lost one, so a is
        // the last with a location and becomes the centre, which leaves b as the farthest.
        QTest::newRow("current without location: the last valid watch centres")
            << QVariantList{b, a, watch(kWatchC, QVariant())} << watch(kWatchC, QVariant()) << 2
            << QGeoCoordinate(22.5431, 114.0579) << QGeoCoordinate(22.5330, 114.0551);
    }

    void allWatchesFitOnAMap()
    {
        QFETCH(QVariantList, watches);
        QFETCH(QVariantMap, current);
        QFETCH(int, pins);
        QFETCH(QGeoCoordinate, center);
        QFETCH(QGeoCoordinate, farthest);
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap, watches);
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        facade.show();
        // The map already looks at the watches' town, as it does after the current watch was shown.
        facade.setMRegion({center, QZ_CustomMapView::kSpan, QZ_CustomMapView::kSpan});
        facade.showAllDeviceLocation(pinsOf(watches), pinOf(current), false, std::nullopt);
        nextTurns();
        QZ_MapView *map = facade.mMapView();
        QCOMPARE(facade.pinLayer().annotations().size(), pins);
        QCOMPARE(facade.pinLayer().annotationViews().size(), pins);
        QVERIFY(map->region().center.distanceTo(center) < 0.01);
        // An invalid coordinate in this column stands for no distance to fit, either because one
        // watch is left or because they share a spot. The span then stays at kSpan and does not
        // shrink towards zero.
        if (!farthest.isValid()) {
            QCOMPARE(float(map->region().longitudeDelta), float(QZ_CustomMapView::kSpan));
            return;
        }
        const QPointF a = map->pointForCoordinate(center);
        const QPointF b = map->pointForCoordinate(farthest);
        // The farthest watch has to land 150 points from the centre, measured on the screen. Half
        // the map's width is 187.5, so even a watch straight to the side keeps 37.5 points to the
        // edge.
        QVERIFY2(std::abs(std::hypot(a.x() - b.x(), a.y() - b.y()) - 150) < 0.5,
                 qPrintable(QString::number(std::hypot(a.x() - b.x(), a.y() - b.y()))));
    }

    // One watch has no location and the other has (0, 0), so both kinds of unusable location are
    // covered on both maps.
    void allWatchesWithoutAnyLocationLeaveTheMap()
    {
        const QVariantList lost{watch(kWatchA, QVariant()), watch(kWatchB, loc(0, 0))};
        for (int mapType : {QZ_SystemConfig::kMapTypeAMap, QZ_SystemConfig::kMapTypeGoogle}) {
            reset(mPhone, mapType, lost);
            QZ_CustomMapView facade(QRect(0, 0, 375, 667));
            // The new map gets its turns before the camera is noted, so that a change from its own
            // start is not blamed on the call under test.
            nextTurns();
            const QZ_CameraPosition before = mapOf(facade)->camera();
            facade.showAllDeviceLocation(pinsOf(lost), pinOf(lost.first().toMap()), false, std::nullopt);
            nextTurns();
            QCOMPARE(pinCount(facade), 0);
            QCOMPARE(mapOf(facade)->camera().target, before.target);
            QCOMPARE(mapOf(facade)->camera().zoom, before.zoom);
        }
    }

    void allWatchesOnGoogle_data()
    {
        QTest::addColumn<QVariantList>("watches");
        QTest::addColumn<int>("markers");
        QTest::addColumn<int>("circles");
        QTest::addColumn<bool>("bounds");
        const QVariantMap a = watch(kWatchA, loc(22.5431, 114.0579, 80, 2));
        // The second watch has no location and adds neither marker nor circle. One marker gives no
        // area to fit, so the fixed zoom of 15 applies.
        QTest::newRow("a single marker at zoom 15") << QVariantList{a, watch(kWatchB, QVariant())} << 1 << 1 << false;
        QTest::newRow("bounds of every marker")
            << QVariantList{a, watch(kWatchB, loc(22.5330, 114.0551, 50, 1)), watch(kWatchC, loc(22.5478, 114.0642, 30))}
            << 3 << 3 << true;
        // Two markers but one circle: the watch with radius 0 still counts for the bounds.
        QTest::newRow("radius 0: a marker without circle")
            << QVariantList{a, watch(kWatchB, loc(22.5330, 114.0551, 0, 1))} << 2 << 1 << true;
    }

    void allWatchesOnGoogle()
    {
        QFETCH(QVariantList, watches);
        QFETCH(int, markers);
        QFETCH(int, circles);
        QFETCH(bool, bounds);
        reset(mPhone, QZ_SystemConfig::kMapTypeGoogle, watches);
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        facade.show();
        facade.showAllDeviceLocation(pinsOf(watches), pinOf(watches.first().toMap()), false, std::nullopt);
        nextTurns();
        QZ_MapView *map = facade.googleMapView();
        QCOMPARE(facade.markerLayer()->googleMarkerArray().size(), markers);
        QCOMPARE(map->markers().size(), markers);
        QCOMPARE(facade.circleOverlays().size(), circles);
        // The phone is shown here although watches are located. When a single located watch is
        // shown, it is not.
        QVERIFY(map->showsUserLocation());
        if (!bounds) {
            // With one marker left, the camera must stand on it. It is found through the layer and
            // not through the list of watches, which also holds the lost one.
            QVERIFY(map->camera().target.distanceTo(facade.markerLayer()->googleMarkerArray().first()->position()) < 0.01);
            QCOMPARE(map->camera().zoom, 15.0);
            return;
        }
        // Every marker inside the padding of 100 points, the tightest one on its edge.
        const QRectF padded(100, 100, 375 - 200, 667 - 200);
        // Starts far above any real distance, so the first marker replaces it. It ends as the
        // smallest gap between a marker and a side of the inner area.
        double slack = 1e9;
        for (const QZ_GoogleCustomMarker *marker : facade.markerLayer()->googleMarkerArray()) {
            const QPointF p = map->pointForCoordinate(marker->position());
            // Half a point of tolerance on each side allows for rounding in the conversion from
            // coordinate to screen.
            QVERIFY2(padded.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
            slack = std::min({slack, p.x() - padded.left(), padded.right() - p.x(), p.y() - padded.top(), padded.bottom() - p.y()});
        }
        // Lying inside is not enough, as a map zoomed far out would pass that too. A gap under
        // half a point proves that the map is as close as the padding allows.
        QVERIFY(slack < 0.5);
    }

    // With all watches shown, the saved target is used as well as the zoom. This differs from
    // showing one watch, where the saved target is ignored.
    void savedCameraIsAppliedUnchangedToAllWatches()
    {
        const QVariantList watches{watch(kWatchA, loc(22.5431, 114.0579)), watch(kWatchB, loc(22.5330, 114.0551))};
        reset(mPhone, QZ_SystemConfig::kMapTypeGoogle, watches);
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        const QZ_CameraPosition saved{QGeoCoordinate(22.5, 114.0), 13.5};
        facade.showAllDeviceLocation(pinsOf(watches), pinOf(watches.first().toMap()), true, saved);
        nextTurns();
        QCOMPARE(facade.googleMapView()->camera().target, saved.target);
        QCOMPARE(facade.googleMapView()->camera().zoom, saved.zoom);
    }

    void switchingModesClearsTheMap()
    {
        const QVariantList watches{watch(kWatchA, loc(22.5431, 114.0579, 50)), watch(kWatchB, loc(22.5330, 114.0551, 50))};
        reset(mPhone, QZ_SystemConfig::kMapTypeGoogle, watches);
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        facade.showAllDeviceLocation(pinsOf(watches), pinOf(watches.first().toMap()), false, std::nullopt);
        nextTurns();
        // The phone's marker exists only after a position has come in, so one is sent first.
        // Otherwise the later check that it is gone would prove nothing.
        mPhone.moveTo(QGeoCoordinate(22.53, 114.05));
        nextTurns();
        QVERIFY(facade.markerLayer()->selfPostionMarker());
        facade.showPhoneLocation(pinOf(watches.first().toMap()), false);
        // Checked without nextTurns(), so the old markers and circles must be gone by the time
        // showPhoneLocation() returns. Content type 1 is the phone, 0 is a single watch.
        QCOMPARE(facade.mCurContentType(), 1);
        QVERIFY(facade.markerLayer()->googleMarkerArray().isEmpty());
        QVERIFY(facade.circleOverlays().isEmpty());
        QVERIFY(!facade.markerLayer()->selfPostionMarker());
        // The layer's own lists and the map are checked separately, because a marker dropped from
        // the layer could still be drawn on the map.
        QVERIFY(facade.googleMapView()->markers().isEmpty());
        QVERIFY(facade.googleMapView()->overlays().isEmpty());
    }

    void googlePhonePositionsWithinFiftyMetresAreNotReported()
    {
        reset(mPhone, QZ_SystemConfig::kMapTypeGoogle, {watch(kWatchA, loc(22.5431, 114.0579))});
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        RecordingMapDelegate delegate;
        facade.setMDelegate(&delegate);
        facade.showPhoneLocation(pinOf(watch(kWatchA, loc(22.5431, 114.0579))), false);
        nextTurns();
        const QGeoCoordinate first(22.5400, 114.0500);
        // Azimuth 90 is due east, so the points lie 49 and 51 metres from the first one, on either
        // side of the limit, and about 2 metres from each other.
        const QGeoCoordinate near = first.atDistanceAndAzimuth(49, 90);
        const QGeoCoordinate far = first.atDistanceAndAzimuth(51, 90);
        mPhone.moveTo(first);
        nextTurns();
        QCOMPARE(delegate.googleUserLocations, QList<QGeoCoordinate>{first});
        QCOMPARE(facade.googleMapView()->camera().zoom, 16.0);
        QVERIFY(!facade.markerLayer()->isFirstShowPhonePos());
        mPhone.moveTo(near);
        nextTurns();
        // The position 49 metres away adds no report, so the list keeps its one entry.
        QCOMPARE(delegate.googleUserLocations.size(), 1);
        // The phone's marker follows every position, reported or not.
        QCOMPARE(facade.markerLayer()->selfPostionMarker()->position(), near);
        mPhone.moveTo(far);
        nextTurns();
        // The far point is just 2 metres from the one before it and is still reported. The
        // distance therefore counts from the last reported position, not from the last received
        // one; otherwise a slow walk might never be reported.
        QCOMPARE(delegate.googleUserLocations, (QList<QGeoCoordinate>{first, far}));
        QCOMPARE(QZ_CustomMapView::distanceOfTwoPosition(first, far), first.distanceTo(far));
        // The phone's marker is no watch: its tap names none and opens no ring.
        facade.markerLayer()->tapMarker(facade.markerLayer()->selfPostionMarker()->googleMarker);
        QCOMPARE(delegate.selected, QStringList{"<none>"});
        QVERIFY(!facade.window()->findChild<QZ_GoogleMarkerCustomWindowView *>());
    }

    void amapReportsPhonePositionsInPhoneAndAllModes()
    {
        const QVariantMap a = watch(kWatchA, loc(22.5431, 114.0579));
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap, {a});
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        RecordingMapDelegate delegate;
        facade.setMDelegate(&delegate);
        facade.showPhoneLocation(pinOf(a), false);
        nextTurns();
        // Sent ahead of a real position, so the comparison below also shows that (0, 0) is not
        // passed on to the delegate.
        mPhone.moveTo(QGeoCoordinate(0, 0)); // no position
        mPhone.moveTo(QGeoCoordinate(22.54, 114.05));
        nextTurns();
        QCOMPARE(delegate.amapUserLocations, QList<QGeoCoordinate>{QGeoCoordinate(22.54, 114.05)});
        // The phone's pin, which opens no ring and reports "iPhone".
        QVERIFY(facade.pinLayer().phonePinView());
        QCOMPARE(facade.pinLayer().phonePinView()->mAnnoType(), 1);
        QVERIFY(!facade.pinLayer().phonePinView()->showsPortrait());
        facade.pinLayer().selectAnnotationView(facade.pinLayer().phonePinView());
        // Selecting the pin must still reach the delegate, but it leaves no callout view behind.
        QVERIFY(!facade.pinLayer().phonePinView()->mCalloutView());
        QCOMPARE(delegate.selected, QStringList{"iPhone"});
        // Following the phone: the map keeps it in the middle.
        QVERIFY(facade.mMapView()->camera().target.distanceTo(QGeoCoordinate(22.54, 114.05)) < 0.01);
    }

    void isValidLocation_data()
    {
        // The column holds a QVariant because a location may arrive as nothing, as text or as a
        // map. Qt Test wants the exact column type, which is why the maps are wrapped.
        QTest::addColumn<QVariant>("loc");
        QTest::addColumn<bool>("valid");
        QTest::newRow("none") << QVariant() << false;
        QTest::newRow("not a record") << QVariant("22.5,114.0") << false;
        QTest::newRow("numbers") << QVariant(loc(22.5, 114.0)) << true;
        QTest::newRow("numeric texts") << QVariant(loc("22.5", "114.0")) << true;
        // A single zero is a real place on the equator. Just the pair of zeros means that there is
        // no position, and the next row shows that a zero given as text counts too.
        QTest::newRow("latitude 0 only") << QVariant(loc(0, 114.0)) << true;
        QTest::newRow("both 0") << QVariant(loc(0, "0")) << false;
        QTest::newRow("missing longitude") << QVariant(QVariantMap{{"lat", 22.5}}) << false;
        // The key is there but its value is null, which must not be read as latitude 0. With
        // longitude 114 that would pass as valid.
        QTest::newRow("null latitude") << QVariant(QVariantMap{{"lat", QVariant()}, {"lon", 114.0}}) << false;
        QTest::newRow("a list where a number belongs") << QVariant(loc(QVariantList{22}, 114.0)) << false;
        // Latitude ends at 90 degrees, so 122.5 is rejected although both values are proper
        // numbers.
        QTest::newRow("off the earth") << QVariant(loc(122.5, 114.0)) << false;
    }

    void isValidLocation()
    {
        QFETCH(QVariant, loc);
        QFETCH(bool, valid);
        QCOMPARE(QZ_CustomMapView::isValidLocation(loc), valid);
    }
};

QZ_TEST_REGISTER(TstCustomMapView)
#include "tst_custommapview.moc"
