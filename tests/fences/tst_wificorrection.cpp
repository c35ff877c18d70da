/*
 * Checks the screen on which the user drags the map to correct a watch's WiFi fix. A test opens it
 * with the cached position, moves the map, saves, and compares the map centre with what the
 * simulated server received and what the cached latest data holds afterwards. An accepted
 * correction shows a toast and returns to the asking screen after a delay; a refused one leaves
 * both cache and screen as they were. The networks come from the cached latest data, so init()
 * first makes sure that two of them are there.
 */
#include "PlaceScreenFixture.h"
#include "QZTest.h"
#include "QZ_MapView.h"
#include "QZ_WiFiLocModifyViewController.h"

#include <QLabel>
#include <QPushButton>

// The WiFi location correction against the simulated server with the demo world, whose vq71
// reports a WiFi fix: what is sent, what the cache keeps, and the refusals.
class TstWiFiCorrection : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    PlaceScreenFixture mPlaces{mApp};
    const QString vq71 = PlaceScreenFixture::vq71;
    // Where the demo world's fix lies. It is passed to the screen and is also where the map is
    // expected to start.
    const QGeoCoordinate kWatch{22.543096, 114.057865};

    static QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    // Returned by value, so a copy taken before saving stays as it was and can be compared with a
    // later call.
    QVariantMap latestLoc() const { return data()->getOneDeviceLatestData(vq71).value("loc").toMap(); }
    // Opened as the location screen's callout opens it.
    QZ_WiFiLocModifyViewController *openCorrection(int mapType = QZ_SystemConfig::kMapTypeAMap)
    {
        // The same point serves as the coordinate to correct and as the centre of the region
        // shown, which spans 0.01 degrees each way.
        const QVariantMap at{{"lat", kWatch.latitude()}, {"lon", kWatch.longitude()}};
        const QVariantMap args{{"mDeviceInfo", data()->getOneDeviceInfoByImei(vq71)},
                               {"mCoordinate", at},
                               {"mRegion", QVariantMap{{"lat", kWatch.latitude()}, {"lon", kWatch.longitude()},
                                                       {"latitudeDelta", 0.01}, {"longitudeDelta", 0.01}}},
                               {"mAddressStr", latestLoc().value("address")}};
        return mPlaces.open<QZ_WiFiLocModifyViewController>("QZ_WiFiLocModifyViewController", vq71, args, mapType);
    }
    static void moveMap(QZ_WiFiLocModifyViewController *screen)
    {
        // The map's centre is what gets saved, so dragging the map is how a new point is chosen.
        WindowInput::drag(screen->mapView(), QPoint(180, 300), QPoint(-90, -120));
        PlaceScreenFixture::settle();
    }
    void save(QZ_WiFiLocModifyViewController *screen)
    {
        WindowInput::tap(screen->saveButton());
        PlaceScreenFixture::settle();
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mPlaces.logIn());
        QCOMPARE(data()->getOneDeviceLatestData(vq71).value("wifis").toList().size(), 2);
    }
    void cleanup()
    {
        mPlaces.close();
        mApp.tearDown();
    }

    void theNetworksGoWithTheNewPoint_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<bool>("addressArrives");
        // The first two rows differ in the map alone; the third moves the point but never delivers
        // an address for it.
        QTest::newRow("AMap") << QZ_SystemConfig::kMapTypeAMap << true;
        QTest::newRow("Google") << QZ_SystemConfig::kMapTypeGoogle << true;
        QTest::newRow("no address for the new point") << QZ_SystemConfig::kMapTypeAMap << false;
    }
    // "ssid" carries the network's "s"; the cache keeps the fix's type and time, and its address
    // unless the new point's arrived.
    void theNetworksGoWithTheNewPoint()
    {
        QFETCH(int, mapType);
        QFETCH(bool, addressArrives);
        // Fix and time are noted before saving, as a successful save rewrites the cached position.
        const QVariantMap before = latestLoc();
        const QVariant time = data()->getOneDeviceLatestData(vq71).value("time");
        QZ_WiFiLocModifyViewController *screen = openCorrection(mapType);
        QCOMPARE(screen->title(), QString("位置修正"));
        // distanceTo() gives metres. Half a metre absorbs the rounding of the map's camera without
        // hiding a real shift.
        QVERIFY(screen->mapView()->camera().target.distanceTo(kWatch) < 0.5);
        QCOMPARE(screen->mAddressLabel()->text(), QString("深圳市福田区福中三路"));
        moveMap(screen);
        // Read after the drag has settled; this is the point both the server and the cache must
        // end up with.
        const QGeoCoordinate centre = screen->mapView()->camera().target;
        // Moving the map discards the old address at once, so the label never pairs it with the
        // new point.
        QCOMPARE(screen->mAddressLabel()->text(), QString("当前地理位置未知"));
        // The answer has "&" and a comma in it, so the cached address compared below shows whether
        // such text is kept whole.
        if (addressArrives)
            mPlaces.answerLastAddress("深圳会展中心&展览馆, 福华三路");
        WindowInput::tap(screen->saveButton());
        QVERIFY(mApp.waitForRead("R_U_WIFI_LOCATION"));
        QCoreApplication::processEvents();

        const QVariantMap sent = mApp.simulation->peoplePlaces().wifiCorrections().value(0).toMap();
        // The map type sent is "4" for both AMap and Google, so it does not follow the map on
        // display.
        QCOMPARE(sent.value("mapType").toString(), QString("4"));
        QCOMPARE(sent.value("imei").toString(), vq71);
        // Whole maps are compared, in order: a network with any key besides "mac" and "ssid" would
        // fail here.
        QCOMPARE(sent.value("wifis").toList(),
                 (QVariantList{QVariantMap{{"mac", "a4:56:02:11:8c:01"}, {"ssid", "fuzhong-guest"}},
                               QVariantMap{{"mac", "a4:56:02:11:8c:02"}, {"ssid", "coffee"}}}));
        QVERIFY(QGeoCoordinate(sent.value("latitude").toDouble(), sent.value("longitude").toDouble()).distanceTo(centre) < 0.5);

        QCOMPARE(mPlaces.toasts(), QStringList{"WiFi修正成功"});
        const QVariantMap after = latestLoc();
        QVERIFY(QGeoCoordinate(after.value("lat").toDouble(), after.value("lon").toDouble()).distanceTo(centre) < 0.5);
        // Without an address for the new point the cache keeps the old one, not the "unknown" text
        // from the label.
        QCOMPARE(after.value("address").toString(),
                 addressArrives ? QString("深圳会展中心&展览馆, 福华三路") : before.value("address").toString());
        QCOMPARE(after.value("locType"), before.value("locType"));
        QCOMPARE(data()->getOneDeviceLatestData(vq71).value("time"), time);
        // The toast is up but the screen has to stay until the delay is over. The clock is then
        // advanced by exactly that delay, so the test need not wait for real.
        QVERIFY(!mPlaces.backOnAskingScreen());
        QZ_Timing::advance(QZ_WiFiLocModifyViewController::kBackDelayMsecs);
        QCoreApplication::processEvents();
        QVERIFY(mPlaces.backOnAskingScreen());
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("reply"); // after the status
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<QStringList>("toasts");
        // The reply text brings its own "&": with it the frame gains a message field, and with an
        // empty reply the frame ends after the echoed request field.
        QTest::newRow("with a message") << QByteArray("&未找到该WiFi") << QStringList{"温馨提示|未找到该WiFi"} << QStringList();
        QTest::newRow("without a message") << QByteArray() << QStringList() << QStringList{"WiFi修正不成功"};
    }
    void refusals()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, alerts);
        QFETCH(QStringList, toasts);
        // Status 1 marks the refusal. The reply is captured by value, so the handler has its own
        // copy.
        mApp.server.on("U_WIFI_LOCATION", [reply](const DevServerFrame &request) -> QByteArrayList {
            return {"R_U_WIFI_LOCATION&1&" + request.field(1).toUtf8() + reply};
        });
        const QVariantMap before = latestLoc();
        QZ_WiFiLocModifyViewController *screen = openCorrection();
        moveMap(screen);
        save(screen);
        QVERIFY(mApp.waitForRead("R_U_WIFI_LOCATION"));
        PlaceScreenFixture::settle();
        // The counts are compared first, so the row without a message also proves that no alert
        // came up and first() is not called on an empty list.
        QCOMPARE(mApp.alertTexts().size(), alerts.size());
        if (!alerts.isEmpty())
            QVERIFY(mApp.alertTexts().first().endsWith("未找到该WiFi"));
        QCOMPARE(mPlaces.toasts(), toasts);
        // The whole position is compared, address and type included: a refusal must not leave the
        // moved point in the cache.
        QCOMPARE(latestLoc(), before);
        // Even after the clock has moved on a second, a refusal must not take the user back, so
        // the correction can be tried again.
        QZ_Timing::advance(1000);
        QVERIFY(!mPlaces.backOnAskingScreen());
    }

    void withoutNetworksNothingIsSent()
    {
        // The networks are emptied before the screen opens. With none to attach there is nothing
        // to correct, and saving ends in a toast instead of a request.
        data()->saveOneDeviceLatestDataWithImei({{"imei", vq71}, {"wifis", QVariantList()}}, vq71);
        QZ_WiFiLocModifyViewController *screen = openCorrection();
        save(screen);
        QCOMPARE(mPlaces.toasts(), QStringList{"设备周围未发现WiFi"});
        QVERIFY(mPlaces.bodiesOf("U_WIFI_LOCATION").isEmpty());
    }

    // The networks the watch sees now come from the server's report.
    void theWatchsNetworksAreAskedFor()
    {
        QZ_WiFiLocModifyViewController *screen = openCorrection();
        // The list is filled some time after opening, when the report has come in, hence the
        // polling.
        QVERIFY(QTest::qWaitFor([screen] { return screen->mDeviceWiFi().size() == 2; }, QZTest::kEventMsecs));
        // Here the name is still under "s", the key of the report; "ssid" appears first in the
        // request sent on saving.
        QCOMPARE(screen->mDeviceWiFi().first().toMap().value("s").toString(), QString("fuzhong-guest"));
    }
};

QZ_TEST_REGISTER(TstWiFiCorrection)
#include "tst_wificorrection.moc"
