#include "AppOnDemoWorld.h"
#include "DevServerLatestDataWords.h"
#include "DevServerLocateWords.h"
#include "DevServerWorldEvents.h"
#include "LocationScreenFixture.h"
#include "QZTest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_Clock.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomCallOutView.h"
#include "QZ_CustomMapView.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_LiveLocationLink.h"
#include "QZ_LiveMapModes.h"
#include "QZ_LocateIndicator.h"
#include "QZ_LocationInfoBar.h"
#include "QZ_LocationInfoPanel.h"
#include "QZ_LocationModeBar.h"
#include "QZ_LocationProgressBar.h"
#include "QZ_LocationScreens.h"
#include "QZ_LocationViewController.h"
#include "QZ_MapView.h"
#include "QZ_NavigationBar.h"
#include "QZ_RecordingGeocoder.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_ScriptedPhonePosition.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketEngine.h"
#include "QZ_UrlOpener.h"
#include "QZ_WatchLocation.h"
#include "RecordingBluetoothAccompany.h"

#include <QLabel>
#include <QPushButton>

// The live location screen against the simulated server with the demo world: what it asks when
// it appears and leaves, the keep-alive on virtual time, each reply and push it follows, the
// refresh indicator, the modes and their saved regions, addresses, Bluetooth relays and the
// callout's dialling.
class TstLocationScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    LocationScreenFixture<QZ_LocationViewController> mFixture;
    // Records each lookup under its index and answers when a test calls answerPlace(), so a test
    // decides in which order addresses arrive, or that they stay away.
    QZ_RecordingGeocoder mGeocoder;
    QZ_ScriptedPhonePosition mPhone;
    RecordingBluetoothAccompany mAccompany;
    QStringList mOpened; // names of the screens pushed through the factory table
    QVariantMap mOpenedArgs; // what the last of them was handed
    const QString vq71 = QStringLiteral("860000000000011");
    const QString p3708 = QStringLiteral("860000000000029");

    // Returns nullptr when one of the expected frames does not come, so callers check the result
    // before using it. A test that counts TLD frames afterwards can rely on both opening reports
    // being behind it; returning earlier would let one of them pass for the report the test is
    // waiting for.
    QZ_LocationViewController *openOn(const QString &imei)
    {
        selectWatch(imei);
        // Taken before the screen opens, because opening itself brings reports. From a count of 0
        // the waits below are for 1 and then 2.
        const int pushes = int(mApp.readWords.count("TLD"));
        auto *screen = mFixture.open(new QZ_LocationViewController);
        // The keep-alive brings a fresh report at once, the locate-now once the watch located.
        if (!mApp.waitForRead("ACM") || !mApp.waitForRead("TLD", pushes + 1))
            return nullptr;
        // The watch's answer to locate-now hangs on virtual time, so it cannot come before this
        // step. Moving the time only after the first report was read keeps the two reports apart.
        QZ_Timing::advance(DevServerLocateWords::kLocateAnswerMs);
        return mApp.waitForRead("TLD", pushes + 2) ? screen : nullptr;
    }
    // "<imei>:<locate>" of every keep-alive the server received.
    QStringList locateActions() const
    {
        // Keeps the order of arrival, so a test can tell switching one watch off before the next
        // goes on from the reverse. The list starts at the last clearReceived(), which init()
        // calls after the login.
        QStringList actions;
        for (const DevServerFrame &frame : mApp.server.receivedFrames()) {
            if (frame.word() != QLatin1String("SET_LOCATE_ACTION"))
                continue;
            const QVariantMap para = QZ_SocketCommandSupport::decodeJson(frame.field(2, true)).toMap();
            actions << para.value("imei").toString() + ":" + para.value("locate").toString();
        }
        return actions;
    }
    bool pushAndRead(const QByteArray &payload, const QString &word)
    {
        // Counted before the push: a frame of the same word read earlier must not satisfy the
        // wait.
        const int before = int(mApp.readWords.count(word));
        mApp.server.push(payload);
        return mApp.waitForRead(word, before + 1);
    }
    // Reads the label itself and not the record behind it, so a test also notices a record that
    // changed without the bar being redrawn.
    static QString title(QZ_LocationViewController *screen) { return screen->infoPanel()->mNotiBackView()->mNotiTitleLb()->text(); }
    static QString address(QZ_LocationViewController *screen) { return screen->infoPanel()->mNotiBackView()->mNotiDetailLb()->text(); }
    static QString timeOf(const QVariantMap &record) { return record.value("time").toString(); }
    // Gives a copy of the watch's entry in the screen's list, or an empty map when the watch is
    // not in it. The list and mCurWatchInfo() are separate results of the screen, which is why
    // several tests compare the two.
    QVariantMap entry(QZ_LocationViewController *screen, const QString &imei) const
    {
        for (const QVariant &item : screen->mAllWatchInfoArr())
            if (item.toMap().value("imei") == imei)
                return item.toMap();
        return {};
    }
    // Puts an empty screen with the given name in place of a neighbour screen, so a test sees
    // which screen was opened and with what arguments without running it. The factory runs at the
    // moment of opening and writes to this object's members.
    void registerRecordingScreen(const QString &name)
    {
        QZ_ScreenFactoryTable::shared().registerNamedScreen(name, [this, name](const QVariantMap &args) {
            // Screens get their watch under "device" or "mDeviceInfo"; the first is preferred. The
            // entry reads "<screen name>:<imei>", which lets one comparison cover both the screen
            // and the watch.
            mOpened << name + ":" + args.value("device", args.value("mDeviceInfo")).toMap().value("imei").toString();
            mOpenedArgs = args;
            auto *screen = new QZ_BaseViewController;
            screen->setObjectName(name);
            return screen;
        });
    }

private slots:
    // Runs once for the class, whereas init() and cleanup() surround each test and each data row,
    // so every row gets a new login and a new screen.
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        // The tests count reports and compare positions exactly, so the simulated world's own
        // Moving event is kept out.
        mApp.simulation->events().setEnabled(DevServerWorldEvents::Event::Moving, false);
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QZ_Geocoder::install(&mGeocoder);
        mGeocoder.clear();
        mPhone.forget();
        QZ_PhonePosition::install(&mPhone);
        // Assigning a new object over the member clears what an earlier test left, such as a
        // delegate, while the address given to install() stays the same.
        mAccompany = RecordingBluetoothAccompany();
        QZ_BluetoothAccompany::install(&mAccompany);
        QZ_LocationScreens::registerScreens();
        mOpened.clear();
        mOpenedArgs.clear();
        for (const char *name : {"QZ_AddDeviceViewController", "QZ_MonitorViewController", "QZ_VoiceViewController",
                                 "QZ_WiFiLocModifyViewController"})
            registerRecordingScreen(QString::fromLatin1(name));
        // Last on purpose: the frames of the login are dropped, so counts and
        // receivedFrames().first() begin with what the screen sends.
        mApp.server.clearReceived();
    }
    void cleanup()
    {
        mFixture.close();
        QZ_Geocoder::install(nullptr);
        QZ_PhonePosition::install(nullptr);
        QZ_BluetoothAccompany::install(nullptr);
        mApp.tearDown();
    }

    void routerOpensItForLocationAndUnknownIds_data()
    {
        QTest::addColumn<int>("functionId");
        QTest::newRow("2 location") << 2;
        // Ids without a case of their own, zero and negative ones included, end at the location
        // screen and not at nothing.
        QTest::newRow("18 without a case") << 18;
        QTest::newRow("23 without a case") << 23;
        QTest::newRow("0") << 0;
        QTest::newRow("-4") << -4;
        QTest::newRow("33 and above") << 33;
    }
    void routerOpensItForLocationAndUnknownIds()
    {
        QFETCH(int, functionId);
        const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(vq71);
        QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, QZ_KeyWindow::window(), device);
        QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi();
        QVERIFY(flow);
        QVERIFY(qobject_cast<QZ_LocationViewController *>(flow->topViewController()));
        // The router built this flow itself and mFixture knows nothing of it, so the test has to
        // delete it.
        delete flow;
    }

    void appearingLocatesAndKeepsAliveEvery480s()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QCOMPARE(mApp.server.countOf("CMD"), 1);
        // The very first frame is the locate-now command, so it goes out ahead of the keep-alive.
        QVERIFY(mApp.server.receivedFrames().first().text().startsWith("CMD&8007&" + vq71 + "&vq*cxwz*"));
        QCOMPARE(locateActions(), QStringList{vq71 + ":1"});
        QVERIFY(screen->link()->isKeepAliveRunning());
        QVERIFY(mApp.simulation->locate().isLocating(vq71));
        QVERIFY(mAccompany.updateLocDelegate == screen);

        // Opening took the watch's 3 s to locate.
        QZ_Timing::advance(QZ_LiveLocationLink::kKeepAliveMsecs - DevServerLocateWords::kLocateAnswerMs - 1000);
        // Shows that nothing was sent one second early: openOn() used 3 s and the step above 480 -
        // 3 - 1 = 476 s, which makes 479 s. The next 1000 ms complete the period. The short limit
        // bounds the wait for a frame that must not come.
        QVERIFY(!mApp.server.waitForWordCount("SET_LOCATE_ACTION", 2, 100));
        QZ_Timing::advance(1000);
        QVERIFY(mApp.server.waitForWordCount("SET_LOCATE_ACTION", 2));
        QZ_Timing::advance(QZ_LiveLocationLink::kKeepAliveMsecs);
        QVERIFY(mApp.server.waitForWordCount("SET_LOCATE_ACTION", 3));
        QCOMPARE(locateActions(), (QStringList{vq71 + ":1", vq71 + ":1", vq71 + ":1"}));

        // Leaving: locate 0, no timer, no relay.
        screen->hide();
        QVERIFY(mApp.server.waitForWordCount("SET_LOCATE_ACTION", 4));
        QCOMPARE(locateActions().last(), vq71 + ":0");
        QVERIFY(!screen->link()->isKeepAliveRunning());
        QVERIFY(!mAccompany.updateLocDelegate);
        // Polled, since the frame being received does not yet mean that the simulation has acted
        // on it.
        QTRY_VERIFY(!mApp.simulation->locate().isLocating(vq71));
        // Two full periods, so a timer that was still running would have sent at least a fifth
        // frame.
        QZ_Timing::advance(2 * QZ_LiveLocationLink::kKeepAliveMsecs);
        QVERIFY(!mApp.server.waitForWordCount("SET_LOCATE_ACTION", 5, 100));
    }

    void whileLocatingTheWatchMovesAndReports()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        const QVariantMap before = screen->mCurWatchInfo().value("loc").toMap();
        const int pushes = int(mApp.readWords.count("TLD"));
        // While the keep-alive holds the watch in locating, one period brings one more report with
        // a new position. The pin is compared with the record's latitude to show that both follow
        // the same report.
        QZ_Timing::advance(DevServerLocateWords::kDefaultLocatePeriodMs);
        QVERIFY(mApp.waitForRead("TLD", pushes + 1));
        const QVariantMap after = screen->mCurWatchInfo().value("loc").toMap();
        QVERIFY(after.value("lat").toDouble() != before.value("lat").toDouble());
        QCOMPARE(screen->mMapView()->shownWatch().coordinate.latitude(), after.value("lat").toDouble());
    }

    void latestDataOfTheCurrentAndAnotherWatch()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QCOMPARE(screen->modeBar()->selectedMode(), int(QZ_LocationModeBar::WatchMode));
        QCOMPARE(screen->infoPanel()->mShowWatchImei(), vq71);
        QVERIFY(title(screen).startsWith(QStringLiteral("小明  ")));

        // Locate now: accepted, the indicator turns on until the watch's report; record, info bar
        // and map follow it.
        const int acms = int(mApp.readWords.count("ACM"));
        // Both counts are taken before the click, since the reply and the report it causes must
        // not be counted as old ones.
        const int pushes = int(mApp.readWords.count("TLD"));
        screen->refreshBtn()->click();
        QVERIFY(screen->indicator()->isIndicatorRunning());
        QVERIFY(screen->mLocProgressBackView()->isVisible());
        QVERIFY(!screen->infoPanel()->mNotiBackView()->isVisible());
        QVERIFY(mApp.waitForRead("ACM", acms + 1));
        // The accepting ACM alone does not stop the indicator; that takes a report.
        QVERIFY(screen->indicator()->isIndicatorRunning());
        // The fixed clock moves along with advance(): 10:11:09 plus 3 s gives the record's
        // 20261214101112 and the title's 10:11:12. It has to be set before the time is moved,
        // because the watch stamps its report when it answers.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 11, 9))); // the watch answers 3 s later
        QZ_Timing::advance(DevServerLocateWords::kLocateAnswerMs);
        QVERIFY(mApp.waitForRead("TLD", pushes + 1));
        QZ_Clock::setFixedNow({});
        QVERIFY(!screen->indicator()->isIndicatorRunning());
        QVERIFY(screen->infoPanel()->mNotiBackView()->isVisible());
        QVERIFY(!screen->mLocProgressBackView()->isVisible());
        QCOMPARE(timeOf(screen->mCurWatchInfo()), QStringLiteral("20261214101112"));
        QCOMPARE(title(screen), QStringLiteral("小明  2026-12-14 10:11:12"));
        QCOMPARE(screen->mMapView()->shownWatch().coordinate, QZ_WatchLocation::of(screen->mCurWatchInfo()).coordinate);
        QCOMPARE(entry(screen, vq71), screen->mCurWatchInfo());

        // Another watch's report: its entry changes, the map and the info bar stay.
        const QString shownTitle = title(screen);
        const QGeoCoordinate shownPin = screen->mMapView()->shownWatch().coordinate;
        // Turns the indicator on again for vq71. Virtual time stands still from here on, so that
        // watch's own answer stays out and whatever stops the indicator is the other watch's
        // report.
        screen->refreshBtn()->click();
        QVERIFY(screen->indicator()->isIndicatorRunning());
        QVariantMap report = mApp.server.world().latestData(p3708);
        // Maps are copied by value, so the changed fix has to be put back into the report and the
        // report back into the world; changing the copy alone would push the old data. The key "i"
        // carries the time of the fix.
        QVariantMap fix = report.value("lct").toMap();
        fix["i"] = "20261214111111";
        report["lct"] = fix;
        mApp.server.world().setLatestData(p3708, report);
        QVERIFY(pushAndRead(mApp.simulation->latestData().latestDataPush(p3708), "TLD"));
        // The report of any watch of the account ends the turning here, although the refresh was
        // asked for another one.
        QVERIFY(!screen->indicator()->isIndicatorRunning());
        QCOMPARE(timeOf(entry(screen, p3708)), QStringLiteral("20261214111111"));
        QCOMPARE(title(screen), shownTitle);
        QCOMPARE(screen->mMapView()->shownWatch().mDeviceID, vq71);
        QCOMPARE(screen->mMapView()->shownWatch().coordinate, shownPin);
    }

    // The watch's pushed report reaches its pin record, and the pin and circle drawn from it, as
    // the watch reported it.
    void pushedReportReachesThePinTyped_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("radius"); // null: none sent
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<QString>("locType");
        QTest::newRow("GPS with its radius") << QVariant(0) << QVariant(45) << 45.0 << "0";
        // With no radius sent the circle takes 200 m. The next row sends type and radius as text,
        // and the radius still ends up as the number 150.
        QTest::newRow("WiFi without a radius: 200 m") << QVariant(2) << QVariant() << 200.0 << "2";
        QTest::newRow("base station in texts") << QVariant("1") << QVariant("150") << 150.0 << "1";
    }
    void pushedReportReachesThePinTyped()
    {
        QFETCH(QVariant, type);
        QFETCH(QVariant, radius);
        QFETCH(double, accuracy);
        QFETCH(QString, locType);
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        const QGeoCoordinate reported(22.5512, 114.0631);
        QVariantMap report = mApp.server.world().latestData(vq71);
        QVariantMap fix = report.value("lct").toMap();
        fix["u"] = reported.latitude();
        fix["o"] = reported.longitude();
        fix["t"] = type;
        // An invalid variant stands for the radius that was not sent.
        fix["radius"] = radius;
        report["lct"] = fix;
        mApp.server.world().setLatestData(vq71, report);
        QVERIFY(pushAndRead(mApp.simulation->latestData().latestDataPush(vq71), "TLD"));

        QZ_CustomMapView *facade = screen->mMapView();
        const QZ_CustomAnotation &shown = facade->shownWatch();
        QCOMPARE(shown.mDeviceID, vq71);
        QCOMPARE(shown.coordinate, reported);
        QCOMPARE(shown.accuracy, accuracy);
        QCOMPARE(shown.mLocTypeStr, locType);
        // In watch mode a single pin is drawn although the account has more watches, and the
        // single overlay is its accuracy circle: one centre point and the accuracy as radius. A
        // second pin or circle would mean that the old one was not replaced by the report.
        const QList<QZ_CustomAnotationView *> pins = facade->pinLayer().annotationViews();
        QCOMPARE(pins.size(), 1);
        QCOMPARE(pins.first()->coordinate(), reported);
        QCOMPARE(pins.first()->mLocType(), locType);
        QCOMPARE(facade->mMapView()->overlays().size(), 1);
        QCOMPARE(facade->mMapView()->overlays().first().points, QList<QGeoCoordinate>{reported});
        QCOMPARE(facade->mMapView()->overlays().first().radiusMetres, accuracy);
    }

    void locateNowAcceptedAndRefused_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("turning");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("accepted keeps turning") << QByteArray("ACM&0&8007&860000000000011&cxwz") << true << QStringList{};
        // Here the engine itself shows the alert and the screen only stops the indicator. The row
        // below stops it as well, but without text there is no alert.
        QTest::newRow("offline: the engine's message")
            << QByteArray("ACM&2&8007&860000000000011") << false << QStringList{QStringLiteral("温馨提示|该手表不在线")};
        QTest::newRow("refused without a message") << QByteArray("ACM&1&8007") << false << QStringList{};
        // The third field names the command being answered. 8009 is not the locate-now's 8007, so
        // the alert appears but the indicator goes on.
        QTest::newRow("another request's refusal") << QByteArray("ACM&1&8009&busy") << true << QStringList{QStringLiteral("温馨提示|busy")};
    }
    void locateNowAcceptedAndRefused()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, turning);
        QFETCH(QStringList, alerts);
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        mApp.server.off("CMD"); // the frames of the rows stand for the watch's answer
        // Drops what opening may have reported, so the comparison at the end sees only alerts
        // caused by the row's frame.
        mApp.notifier.clear();
        screen->refreshBtn()->click();
        QVERIFY(screen->indicator()->isIndicatorRunning());
        QVERIFY(pushAndRead(reply, "ACM"));
        QCOMPARE(screen->indicator()->isIndicatorRunning(), turning);
        QCOMPARE(mApp.alertTexts(), alerts);
    }

    void latestLocationsLeaveTheCurrentWatchAlone()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        // A copy from before the request, to compare with afterwards.
        const QVariantMap current = screen->mCurWatchInfo();
        QVariantMap hong = mApp.server.world().latestData(p3708);
        QVariantMap fix = hong.value("lct").toMap();
        fix["i"] = "20261214120000";
        fix["u"] = 22.6;
        hong["lct"] = fix;
        mApp.server.world().setLatestData(p3708, hong);
        QVariantMap ming = mApp.server.world().latestData(vq71);
        fix = ming.value("lct").toMap();
        // The current watch gets a different latitude on the server as well. If the reply were
        // applied to it, its record would show 23.0 and the comparison with the copy would fail.
        fix["u"] = 23.0;
        ming["lct"] = fix;
        mApp.server.world().setLatestData(vq71, ming);

        const int replies = int(mApp.readWords.count("R_Q_TLL"));
        // The mode buttons stand in the order all watches, watch, phone at 0, 1 and 2; the other
        // tests use the same places.
        screen->modeBar()->mLocTypeBtnArr().at(0)->click(); // all watches
        QCOMPARE(screen->modeBar()->selectedMode(), int(QZ_LocationModeBar::AllMode));
        QVERIFY(screen->indicator()->isIndicatorRunning());
        QVERIFY(!screen->infoPanel()->mNotiBackView()->isVisible());
        QVERIFY(mApp.waitForRead("R_Q_TLL", replies + 1));
        QVERIFY(!screen->indicator()->isIndicatorRunning());
        QCOMPARE(screen->mCurWatchInfo(), current);
        QCOMPARE(entry(screen, vq71), current);
        const QVariantMap hongEntry = entry(screen, p3708);
        QCOMPARE(timeOf(hongEntry), QStringLiteral("20261214120000"));
        QCOMPARE(hongEntry.value("loc").toMap().value("lat").toDouble(), 22.6);
        // The server's latest locations replace time and position but must not wipe the address
        // already known for the watch.
        QVERIFY(!hongEntry.value("loc").toMap().value("address").toString().isEmpty()); // kept
        // The map shows every watch.
        QCOMPARE(screen->mMapView()->mCurContentType(), int(QZ_CustomMapView::AllWatches));
    }

    // A watch's function ring, opened by a tap on its pin, stays open while watches report: the
    // pins that moved move, the others stay as they are.
    void openRingOutlivesEveryWatchReport()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QWidget *window = QZ_KeyWindow::window();
        QVERIFY(QTest::qWaitForWindowExposed(window, QZTest::kEventMsecs));
        // Clicks go to the native window and not to a widget, so Qt decides by position what is
        // hit. A pin that is covered or off the map would therefore not open its ring.
        const auto tap = [window](const QPoint &at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); };
        QPushButton *allWatches = screen->modeBar()->mLocTypeBtnArr().at(0);
        const int replies = int(mApp.readWords.count("R_Q_TLL"));
        tap(allWatches->mapTo(window, allWatches->rect().center()));
        QVERIFY(mApp.waitForRead("R_Q_TLL", replies + 1));
        QZ_CustomMapView *facade = screen->mMapView();
        const auto pinOf = [facade](const QString &imei) -> QZ_CustomAnotationView * {
            for (QZ_CustomAnotationView *view : facade->pinLayer().annotationViews())
                if (view->mDeviceID() == imei)
                    return view;
            return nullptr;
        };
        // Looks through the pins as they are now and needs both a selected pin and a visible
        // callout. It gives nullptr when the ring was closed or its pin was rebuilt.
        const auto openRing = [facade]() -> QZ_CustomCallOutView * {
            for (QZ_CustomAnotationView *view : facade->pinLayer().annotationViews())
                if (view->isSelected() && view->mCalloutView() && view->mCalloutView()->isVisible())
                    return view->mCalloutView();
            return nullptr;
        };
        // The pin must be drawn and inside the map before its position can be tapped. The short
        // wait that follows lets the framing settle, since a map still moving would carry the pin
        // away from the tapped point.
        QTRY_VERIFY(facade->pinHeadPoint(p3708) && facade->rect().contains(*facade->pinHeadPoint(p3708)));
        QTest::qWait(10); // the mode's own framing first
        tap(facade->mapTo(window, *facade->pinHeadPoint(p3708)));
        QTRY_VERIFY(openRing());
        QZ_CustomCallOutView *ring = openRing();
        QCOMPARE(ring->mDeviceID(), p3708);

        double lat = 22.55;
        for (const QString &imei : {vq71, p3708}) {
            QVariantMap report = mApp.server.world().latestData(imei);
            QVariantMap fix = report.value("lct").toMap();
            // Each watch gets its own new place, 22.551 and then 22.552, so its pin has to move
            // and the last check of the loop cannot pass by chance.
            lat += 0.001;
            fix["u"] = lat;
            fix["i"] = "20261214120000";
            report["lct"] = fix;
            mApp.server.world().setLatestData(imei, report);
            QVERIFY(pinOf(imei));
            const QGeoCoordinate before = pinOf(imei)->coordinate();
            QVERIFY(pushAndRead(mApp.simulation->latestData().latestDataPush(imei), "TLD"));
            // Carries out pending deleteLater() calls at once. A ring that was only marked for
            // deletion would otherwise still look open.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Compared before the ring is used again: openRing() walks the live pins, so a match
            // shows that the pointer kept from before still points to the same object.
            QVERIFY2(openRing() == ring, qPrintable(imei));
            QVERIFY(ring->isVisible());
            QVERIFY(pinOf(imei)->coordinate() != before);
        }
    }

    void wearerListRebuildsTheRecords()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QVERIFY(mApp.roundTrip("Q_WEARER&20261214000000000", "R_Q_WEARER"));
        QCOMPARE(screen->mAllWatchInfoArr().size(), 3);
        QCOMPARE(screen->mCurWatchInfo().value("imei").toString(), vq71);
        // After the rebuild the current record must again match the new list's entry for the same
        // watch, so the selection is carried over by imei and no old copy is left.
        QCOMPARE(entry(screen, vq71), screen->mCurWatchInfo());
        QVERIFY(title(screen).startsWith(QStringLiteral("小明")));
    }

    void slideListChangeMovesTheKeepAlive()
    {
        // Set before the screen is opened, as the test relies on the slide list that the screen
        // then has.
        QZ_SystemConfig::shareSystemConfig()->setIsSdkVersion(true);
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QZ_SlideWearListView *list = screen->mSlideView();
        QVERIFY(list);
        list->mSwitchBtn()->click();
        QZ_Timing::advance(QZ_SlideWearListView::kSlideMsecs);
        QCOMPARE(list->x(), 0);
        // The second watch has no position: nothing of the first one's stays in the record.
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // Leaves latest data for the first watch only. Switching to the second must then give a
        // record without "loc" and "time", and not one with values left over from the first.
        data->saveAllDeviceLatestData({data->getOneDeviceLatestData(vq71)});
        list->selectRow(1);
        QVERIFY(mApp.server.waitForWordCount("SET_LOCATE_ACTION", 3));
        // The old watch is switched off before the new one is switched on. The first entry comes
        // from opening, the other two from the selection.
        QCOMPARE(locateActions(), (QStringList{vq71 + ":1", vq71 + ":0", p3708 + ":1"}));
        QCOMPARE(screen->mCurWatchInfo().value("imei").toString(), p3708);
        QVERIFY(!screen->mCurWatchInfo().contains("loc"));
        QVERIFY(!screen->mCurWatchInfo().contains("time"));
        QVERIFY(screen->link()->isKeepAliveRunning());
        QZ_Timing::advance(QZ_SlideWearListView::kSlideMsecs);
        QVERIFY(!list->isOpen());
        // One whole period later the timer has to name the new watch, which shows that the
        // keep-alive moved and was not merely sent once.
        QZ_Timing::advance(QZ_LiveLocationLink::kKeepAliveMsecs);
        QVERIFY(mApp.server.waitForWordCount("SET_LOCATE_ACTION", 4));
        QCOMPARE(locateActions().last(), p3708 + ":1");
    }

    void indicatorStopsItselfAfter60s()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        mApp.server.off("CMD"); // the watch never answers
        screen->refreshBtn()->click();
        QVERIFY(screen->indicator()->isIndicatorRunning());
        QZ_Timing::advance(59 * 1000);
        QVERIFY(screen->indicator()->isIndicatorRunning());
        // The bar grows one step every 100 ms, so 59 s make 59000 / 100 = 590 steps. One second
        // later the indicator reaches its own limit with no answer from the watch.
        QCOMPARE(screen->mLocProgressBackView()->grownWidth(), 590 * QZ_LocationProgressBar::kStep);
        QZ_Timing::advance(1000);
        QVERIFY(!screen->indicator()->isIndicatorRunning());
        QVERIFY(screen->infoPanel()->mNotiBackView()->isVisible());
        QVERIFY(!screen->mLocProgressBackView()->isVisible());
        QVERIFY(!screen->indicator()->mRefreshIV()->isVisible());
    }

    void savedRegionComesBackByTheButtonOnly()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QCOMPARE(screen->mMapView()->mapType(), QZ_SystemConfig::kMapTypeAMap);
        QTest::qWait(100); // the facade's own framing first
        // The centre stays and only the span changes, so the spans tell the regions apart: 0.05
        // for the watch, 0.2 for the phone and kSpan as the facade's default.
        const QZ_CoordinateRegion looked{screen->mMapView()->mRegion().center, 0.05, 0.05};
        screen->mMapView()->setMRegion(looked);
        // The map reports its region once it came to rest.
        QTRY_COMPARE(screen->mapModes()->savedRegion(QZ_LocationModeBar::WatchMode)->section(':', 3, 3).toDouble(), 0.05);
        const double seenSpan = 0.05;

        // Tapping the selected mode does nothing; another mode saves under its own key.
        screen->modeBar()->mLocTypeBtnArr().at(1)->click();
        QCOMPARE(screen->modeBar()->selectedMode(), int(QZ_LocationModeBar::WatchMode));
        screen->modeBar()->mLocTypeBtnArr().at(2)->click();
        QCOMPARE(screen->modeBar()->selectedMode(), int(QZ_LocationModeBar::PhoneMode));
        // Lets queued events run, so that framing done by the mode change does not overwrite the
        // region set next.
        QTest::qWait(0);
        screen->mMapView()->setMRegion({looked.center, 0.2, 0.2});
        QTRY_VERIFY(screen->mapModes()->savedRegion(QZ_LocationModeBar::PhoneMode));

        // Back to the watch by its button: the span last seen there.
        screen->modeBar()->mLocTypeBtnArr().at(1)->click();
        // Finding 0.05 here and not 0.2 shows that the phone mode's region was kept apart from the
        // watch's.
        QTRY_VERIFY(qAbs(screen->mMapView()->mRegion().longitudeDelta - seenSpan) < 1e-6);

        // The screen's own re-entry (dialling) restores nothing: the facade's default span.
        screen->customCallOutView(nullptr, vq71, 3);
        QTRY_VERIFY(qAbs(screen->mMapView()->mRegion().longitudeDelta - QZ_CustomMapView::kSpan) < 1e-6);
    }

    void dialling()
    {
        QStringList opened;
        // Catches the URL and reports success, so nothing is really dialled and the test can
        // compare the text.
        QZ_UrlOpener::setHandler([&opened](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        // Button 3 dials. The number is found through the imei, and passing no view shows that the
        // callout itself is not needed for it.
        screen->customCallOutView(nullptr, vq71, 3);
        QCOMPARE(opened, QStringList{"tel:13900000001"});
        QVERIFY(QZ_AnalyticsService::shared().events().contains("CA"));

        // A one-character number: the profile is offered, for the watch the info bar shows.
        QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
        // Works on a copy of the second device, which has to be put back into the list and saved
        // before the screen can see the new number.
        QVariantMap hong = devices[1].toMap();
        hong["mobile"] = "1";
        devices[1] = hong;
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(devices);
        mApp.notifier.clear();
        screen->customCallOutView(nullptr, p3708, 3);
        // Still the one URL from before: a number of one character is not dialled.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(mApp.alertTexts(), QStringList{QStringLiteral("完善资料|未设置手表的电话号码,无法拨打电话,是否完善资料?")});
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QCOMPARE(mOpened, QStringList{"QZ_AddDeviceViewController:" + vq71});
        QZ_UrlOpener::setHandler({});
    }

    void calloutOpensTheNeighbourScreensForItsWatch()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        screen->customCallOutView(nullptr, p3708, 4);
        screen->customCallOutView(nullptr, p3708, 8);
        // A button number without a meaning opens nothing, so the navigation holds the location
        // screen and the two neighbours, 3 in all.
        screen->customCallOutView(nullptr, p3708, 99);
        QCOMPARE(mOpened, (QStringList{"QZ_MonitorViewController:" + p3708, "QZ_VoiceViewController:" + p3708}));
        QCOMPARE(mFixture.navigation->viewControllers().size(), 3);

        // The WiFi correction starts at the watch's own last fix.
        const QVariantMap loc = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(p3708).value("loc").toMap();
        screen->customCallOutView(nullptr, p3708, 18);
        QCOMPARE(mOpened.constLast(), "QZ_WiFiLocModifyViewController:" + p3708);
        const QVariantMap at = mOpenedArgs.value("mCoordinate").toMap();
        QCOMPARE(at.value("lat").toDouble(), loc.value("lat").toDouble());
        QCOMPARE(at.value("lon").toDouble(), loc.value("lon").toDouble());
        // Missing coordinates would read as 0 on both sides and compare equal, so the latitude is
        // also checked to be a real one.
        QVERIFY(at.value("lat").toDouble() != 0);
        QCOMPARE(mOpenedArgs.value("mRegion").toMap().value("lat").toDouble(), at.value("lat").toDouble());
    }

    void addressAnswersLandByImeiInAnyOrder()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        // Drops the lookups made while opening, so the two relays below have the indexes 0 and 1.
        mGeocoder.clear();
        // Both watches beside the phone, which has no fix yet: their addresses are looked up.
        QVERIFY(mAccompany.relay(vq71, QGeoCoordinate(22.55, 114.06)));
        QVERIFY(mAccompany.relay(p3708, QGeoCoordinate(22.56, 114.07)));
        QCOMPARE(mGeocoder.calls().size(), 2);
        QCOMPARE(mGeocoder.calls().at(0).point, QGeoCoordinate(22.55, 114.06));
        QCOMPARE(mGeocoder.calls().at(0).radiusMetres, 200);
        QCOMPARE(screen->mCurWatchInfo().value("loc").toMap().value("lat").toDouble(), 22.55);
        // A new fix clears the old address at once, and the field stays empty until the lookup is
        // answered.
        QVERIFY(screen->mCurWatchInfo().value("loc").toMap().value("address").toString().isEmpty());

        // Answered in reverse order. Each address must land in the record of the watch it was
        // asked for, so a screen that simply filled the current record would mix them up.
        mGeocoder.answerPlace(1, QZ_PlaceDetails{{}, QStringLiteral("红的地址")});
        mGeocoder.answerPlace(0, QZ_PlaceDetails{{}, QStringLiteral("明的地址")});
        QCOMPARE(entry(screen, p3708).value("loc").toMap().value("address").toString(), QStringLiteral("红的地址"));
        QCOMPARE(screen->mCurWatchInfo().value("loc").toMap().value("address").toString(), QStringLiteral("明的地址"));
        QCOMPARE(address(screen), QStringLiteral("明的地址"));

        // The phone: only the latest request's answer counts.
        screen->modeBar()->mLocTypeBtnArr().at(2)->click();
        screen->mMapViewDidUpdateUserLocation(screen->mMapView(), QGeoCoordinate(22.51, 114.01));
        screen->mMapViewDidUpdateUserLocation(screen->mMapView(), QGeoCoordinate(22.52, 114.02));
        // Counted from the end, because switching the mode may have added lookups of its own. The
        // newer request is answered first and the older one second, which must then be ignored.
        const qsizetype first = mGeocoder.calls().size() - 2;
        mGeocoder.answerPlace(int(first + 1), QZ_PlaceDetails{{}, QStringLiteral("新位置")});
        mGeocoder.answerPlace(int(first), QZ_PlaceDetails{{}, QStringLiteral("旧位置")});
        QCOMPARE(address(screen), QStringLiteral("新位置"));
        QCOMPARE(screen->infoPanel()->mCurPhoneDic().value("loc").toMap().value("lat").toDouble(), 22.52);
        QVERIFY(title(screen).startsWith(QStringLiteral("我  ")));
    }

    // Matching by imei is not enough when both lookups belong to one watch: an answer also has to
    // fit the fix the record holds now. The address for 22.55 arrives when the record is already
    // at 22.57 and is dropped.
    void aLateAddressLeavesTheNewerFixAlone()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        mGeocoder.clear();
        QVERIFY(mAccompany.relay(vq71, QGeoCoordinate(22.55, 114.06)));
        QVERIFY(mAccompany.relay(vq71, QGeoCoordinate(22.57, 114.08)));
        QCOMPARE(mGeocoder.calls().size(), 2);
        // The first fix's address comes after the second fix: it names a place the watch left.
        mGeocoder.answerPlace(0, QZ_PlaceDetails{{}, QStringLiteral("旧的地址")});
        QVERIFY(screen->mCurWatchInfo().value("loc").toMap().value("address").toString().isEmpty());
        mGeocoder.answerPlace(1, QZ_PlaceDetails{{}, QStringLiteral("新的地址")});
        QCOMPARE(screen->mCurWatchInfo().value("loc").toMap().value("address").toString(), QStringLiteral("新的地址"));
        QCOMPARE(address(screen), QStringLiteral("新的地址"));
    }

    void phoneModeFollowsUntilTheUserDragsAndAgainByItsButton()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QWidget *window = QZ_KeyWindow::window();
        QVERIFY(QTest::qWaitForWindowExposed(window, QZTest::kEventMsecs));
        QPushButton *phoneMode = screen->modeBar()->mLocTypeBtnArr().at(2);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, phoneMode->mapTo(window, phoneMode->rect().center()));
        QCOMPARE(screen->modeBar()->selectedMode(), int(QZ_LocationModeBar::PhoneMode));
        QTest::qWait(10); // the mode's own framing first
        QZ_MapView *map = screen->mMapView()->mMapView();
        // The distance is in metres. A tolerance of 1 m is far below the moves made here, the
        // smallest of which is more than 20 m.
        const auto centreNear = [map](const QGeoCoordinate &place) { return map->camera().target.distanceTo(place) < 1; };
        mPhone.moveTo(QGeoCoordinate(22.5500, 114.0600));
        QTRY_VERIFY(centreNear(QGeoCoordinate(22.5500, 114.0600)));

        // A drag away from the phone: its next fix leaves the map where the user took it.
        const QPoint from = map->mapTo(window, QPoint(60, 150));
        const QPoint to = map->mapTo(window, QPoint(300, 420));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
        // Six moves of (40, 45) take the pointer by (240, 270); the last one ends exactly where
        // the button is released.
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(window->windowHandle(), from + (to - from) * step / 6);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, to);
        const QGeoCoordinate dragged = map->camera().target;
        QVERIFY(!centreNear(QGeoCoordinate(22.5500, 114.0600)));
        mPhone.moveTo(QGeoCoordinate(22.5502, 114.0601));
        // Gives the map time to follow the phone if it were going to. Without the wait the
        // comparison could pass simply because the new fix had not been handled yet.
        QTest::qWait(50);
        QCOMPARE(map->camera().target, dragged);

        // The phone mode's button again: back on the phone, following it.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, phoneMode->mapTo(window, phoneMode->rect().center()));
        QTRY_VERIFY(centreNear(QGeoCoordinate(22.5502, 114.0601)));
        mPhone.moveTo(QGeoCoordinate(22.5510, 114.0610));
        QTRY_VERIFY(centreNear(QGeoCoordinate(22.5510, 114.0610)));
    }

    void phoneModeShowsThePhonePinOnThePhone_data()
    {
        QTest::addColumn<bool>("fixBeforeOpening");
        QTest::newRow("fix while shown") << false;
        QTest::newRow("phone still since an earlier fix") << true;
    }
    void phoneModeShowsThePhonePinOnThePhone()
    {
        QFETCH(bool, fixBeforeOpening);
        const QGeoCoordinate phone(22.5600, 114.0700); // kilometres from the watch: off its framing
        if (fixBeforeOpening) {
            // The position is asked for, moved and released before a screen exists. Afterwards the
            // phone reports nothing new, so the screen can show its pin only from the earlier fix.
            mPhone.want();
            mPhone.moveTo(phone);
            mPhone.release();
        }
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QWidget *window = QZ_KeyWindow::window();
        QVERIFY(QTest::qWaitForWindowExposed(window, QZTest::kEventMsecs));
        const auto click = [window](QWidget *button) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
        };
        QZ_CustomMapView *facade = screen->mMapView();
        QZ_MapView *map = facade->mMapView();
        // True only when the pin can really be seen: its head lies inside the map, the marker
        // found at that point is the phone's own, and the camera is within 1 m of the phone. The
        // order matters, as the head and the pin view are checked to exist before they are used.
        const auto pinShownOnThePhone = [&] {
            const std::optional<QPoint> head = facade->pinHeadPoint(QStringLiteral("iPhone"));
            return head && facade->pinLayer().phonePinView() && map->rect().contains(map->mapFrom(facade, *head))
                   && map->markerAt(map->mapFrom(facade, *head)) == facade->pinLayer().phonePinView()->markerId()
                   && map->camera().target.distanceTo(phone) < 1;
        };
        click(screen->modeBar()->mLocTypeBtnArr().at(2));
        QTest::qWait(10); // the mode's own framing first
        if (!fixBeforeOpening)
            mPhone.moveTo(phone);
        QTRY_VERIFY(pinShownOnThePhone());
        // All watches, then the phone again with no new fix: the pin at once, the map on it.
        click(screen->modeBar()->mLocTypeBtnArr().at(0));
        QTest::qWait(10);
        click(screen->modeBar()->mLocTypeBtnArr().at(2));
        QTRY_VERIFY(pinShownOnThePhone());
    }

    void titleAndScaleSitAsOnEveryScreen()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowExposed(QZ_KeyWindow::window(), QZTest::kEventMsecs));
        // The title where the navigation bar shows every other screen's, in its font.
        auto *title = screen->findChild<QLabel *>(QStringLiteral("locationTitle"));
        auto *bar = mFixture.navigation->findChild<QZ_NavigationBar *>();
        QVERIFY(title && bar);
        // The two labels have different parents, so both positions are converted to the navigation
        // controller's coordinates before they are compared.
        QCOMPARE(title->mapTo(mFixture.navigation, QPoint(0, 0)).y(), bar->titleLabel()->mapTo(mFixture.navigation, QPoint(0, 0)).y());
        QCOMPARE(title->height(), bar->titleLabel()->height());
        QCOMPARE(title->font(), bar->titleLabel()->font());
        QVERIFY(title->isVisible());
        // The scale bar on the map, clear of the mode buttons.
        QZ_MapView *map = screen->mMapView()->mMapView();
        auto *modes = screen->findChild<QWidget *>(QStringLiteral("modeBar"));
        QVERIFY(modes);
        const QRectF scale = map->scaleRect();
        // An empty rectangle intersects nothing, so without this check a missing scale bar would
        // pass the last one.
        QVERIFY(!scale.isEmpty());
        QVERIFY(QRectF(map->rect()).contains(scale));
        // The mode bar's rectangle is taken through the screen into the map's coordinates, where
        // the scale bar's is given.
        const QRectF modesOnMap(map->mapFrom(screen, modes->mapTo(screen, QPoint(0, 0))), QSizeF(modes->size()));
        QVERIFY(!scale.intersects(modesOnMap));
    }

    void relayWithAPhoneFixTakesThePhonesPlace()
    {
        QZ_LocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        screen->modeBar()->mLocTypeBtnArr().at(2)->click();
        // Gives the phone a fix, and the lookup answered next gives it an address. This is what
        // sets the test apart from the one where relayed watches keep the relayed coordinate.
        screen->mMapViewDidUpdateUserLocation(screen->mMapView(), QGeoCoordinate(22.52, 114.02));
        mGeocoder.answerPlace(int(mGeocoder.calls().size() - 1), QZ_PlaceDetails{{}, QStringLiteral("家里")});
        screen->modeBar()->mLocTypeBtnArr().at(1)->click();
        mGeocoder.clear();
        // The relay carries no time of its own; the record takes the application's clock, so
        // 9:00:00 becomes 20261214090000.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)));

        // The relayed coordinate is ignored for the phone's own fix, address and all.
        QVERIFY(mAccompany.relay(vq71, QGeoCoordinate(30, 120)));
        const QVariantMap loc = screen->mCurWatchInfo().value("loc").toMap();
        QCOMPARE(loc.value("lat").toDouble(), 22.52);
        QCOMPARE(loc.value("address").toString(), QStringLiteral("家里"));
        QCOMPARE(timeOf(screen->mCurWatchInfo()), QStringLiteral("20261214090000"));
        QCOMPARE(address(screen), QStringLiteral("家里"));
        // The address came along with the phone's fix, so no lookup is made for the watch.
        QVERIFY(mGeocoder.calls().isEmpty());
        QCOMPARE(screen->mMapView()->shownWatch().coordinate.latitude(), 22.52);
        QZ_Clock::setFixedNow({});
    }

    void permissionAlertWhenThePhoneCannotLocate()
    {
        mApp.notifier.clear();
        // Denied before the screen opens, because the alert is expected from opening alone.
        // Comparing the whole list also shows that it appears once.
        mPhone.denyAccess();
        QVERIFY(openOn(vq71));
        QCOMPARE(mApp.alertTexts(),
                 QStringList{QStringLiteral("无法定位手机|请在本机的隐私设置中允许尼博斯访问你当前的位置")});
    }
};

QZ_TEST_REGISTER(TstLocationScreen)
#include "tst_locationscreen.moc"
