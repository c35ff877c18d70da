#include "AppOnDemoWorld.h"
#include "LocationScreenFixture.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_HistoryAnnotationView.h"
#include "QZ_HistoryLocationViewController.h"
#include "QZ_MapView.h"
#include "QZ_PickerPanel.h"
#include "QZ_RecordingGeocoder.h"
#include "QZ_SocketCommandSupport.h"

#include <QLabel>
#include <QPushButton>

// The history track against the simulated server with the demo world (today's and yesterday's
// tracks with points the watch could not fix): the day asked for, the points drawn and stepped
// through, the addresses looked up, and replies and addresses that come too late.
class TstHistoryScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    LocationScreenFixture<QZ_HistoryLocationViewController> mFixture;
    QZ_RecordingGeocoder mGeocoder;
    const QString vq71 = QStringLiteral("860000000000011");

    QZ_HistoryLocationViewController *openOn(const QString &imei)
    {
        selectWatch(imei);
        const int replies = int(mApp.readWords.count("R_Q_LOCATION"));
        auto *screen = mFixture.open(new QZ_HistoryLocationViewController);
        return mApp.waitForRead("R_Q_LOCATION", replies + 1) ? screen : nullptr;
    }
    // Chooses a day in the picker and closes it.
    void chooseDay(QZ_HistoryLocationViewController *screen, const QDate &day)
    {
        screen->openDatePickerAction();
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs);
        QVERIFY(screen->mNaviTitleBtn()->isChecked());
        screen->mDatePickerview()->setDate(day);
        screen->closeDatePicker();
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs);
        QVERIFY(!screen->mNaviTitleBtn()->isChecked());
    }
    QVariantMap lastQuery() const
    {
        return QZ_SocketCommandSupport::decodeJson(mApp.server.receivedFrames().last().field(2, true)).toMap();
    }
    QString dayString(int daysAgo) const
    {
        return QZ_Clock::now().date().addDays(-daysAgo).toString("yyyy-MM-dd");
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        // An evening: the world's track of today lies wholly before now, whatever the hour here.
        QZ_Clock::setFixedNow(QDateTime(QDate::currentDate(), QTime(20, 0)));
        QZ_Geocoder::install(&mGeocoder);
        mGeocoder.clear();
        mApp.server.clearReceived();
    }
    void cleanup()
    {
        mFixture.close();
        QZ_Geocoder::install(nullptr);
        QZ_Clock::reset();
        mApp.tearDown();
    }

    void todayIsTheApplicationsClock()
    {
        // Just before midnight by the application's clock, whatever the system's date.
        QZ_Clock::setFixedNow(QDateTime(QDate(2031, 5, 6), QTime(23, 59, 59)));
        QZ_HistoryLocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QCOMPARE(lastQuery().value("fromTime").toString(), QStringLiteral("20310506000000"));
        QCOMPARE(screen->mNaviTitleBtn()->text(), QStringLiteral("2031-05-06"));
        QCOMPARE(screen->mDatePickerview()->date(), QDate(2031, 5, 6));
        QZ_Clock::reset();
    }

    void todayIsAskedAndDrawn()
    {
        QZ_HistoryLocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        const QVariantMap query = lastQuery();
        const QString today = QZ_Clock::now().date().toString("yyyyMMdd");
        QCOMPARE(query.value("fromTime").toString(), today + "000000");
        QCOMPARE(query.value("toTime").toString(), QZ_Clock::now().date().addDays(1).toString("yyyyMMdd") + "000000");
        QCOMPARE(query.value("imei").toString(), vq71);
        QCOMPARE(screen->mRequestDateStr(), dayString(0));
        QCOMPARE(screen->mNaviTitleBtn()->text(), dayString(0));
        QVERIFY(!screen->isBusy());

        // Eight points today, two of them not fixed.
        QCOMPARE(screen->mAllPointsArr().size(), 6);
        QCOMPARE(screen->mapView()->markers().size(), 6);
        QCOMPARE(screen->selectedIndex(), std::optional<int>(0));
        QVERIFY(screen->selectedView() && screen->selectedView()->isSelected());
        QCOMPARE(screen->mTimeLabe()->text(), dayString(0) + " 07:30:00");
        // The scale bar clear of the point buttons.
        auto *previous = screen->findChild<QPushButton *>(QStringLiteral("mPreDotBtn"));
        QZ_MapView *map = screen->mapView();
        const QRectF previousOnMap(map->mapFrom(screen, previous->mapTo(screen, QPoint(0, 0))), QSizeF(previous->size()));
        QVERIFY(!map->scaleRect().isEmpty());
        QVERIFY(!map->scaleRect().intersects(previousOnMap));
        QVERIFY(!screen->mLocTypeImgview()->pixmap().isNull());
        QVERIFY(!screen->mPreDotBtn()->isEnabled());
        QVERIFY(screen->mNextDotBtn()->isEnabled());

        // The address is looked up within 200 m and kept with the point.
        QCOMPARE(screen->mAddressLabel()->text(), QStringLiteral("当前地理位置未知"));
        QCOMPARE(mGeocoder.calls().size(), 1);
        QCOMPARE(mGeocoder.calls().at(0).radiusMetres, 200);
        QCOMPARE(mGeocoder.calls().at(0).point, QGeoCoordinate(22.5462, 114.0549));
        mGeocoder.answerPlace(0, QZ_PlaceDetails{QGeoCoordinate(22.5462, 114.0549), QStringLiteral("深圳市福田区福中一路")});
        QCOMPARE(screen->mAddressLabel()->text(), QStringLiteral("深圳市福田区福中一路"));
        QCOMPARE(screen->mAllPointsArr().at(0).toMap().value("address").toString(), QStringLiteral("深圳市福田区福中一路"));

        // Stepping on: the third point is the one after the (0, 0) point the server sent.
        screen->mNextDotBtn()->click();
        screen->mNextDotBtn()->click();
        QCOMPARE(screen->selectedIndex(), std::optional<int>(2));
        QCOMPARE(screen->mTimeLabe()->text(), dayString(0) + " 08:00:00");
        QVERIFY(screen->mPreDotBtn()->isEnabled());
        // An address for a point no longer selected is kept but not shown.
        mGeocoder.answerPlace(1, QZ_PlaceDetails{{}, QStringLiteral("第二个点")});
        QCOMPARE(screen->mAllPointsArr().at(1).toMap().value("address").toString(), QStringLiteral("第二个点"));
        QCOMPARE(screen->mAddressLabel()->text(), QStringLiteral("当前地理位置未知"));
        screen->mPreDotBtn()->click();
        QCOMPARE(screen->mAddressLabel()->text(), QStringLiteral("第二个点"));
        QCOMPARE(mGeocoder.calls().size(), 3); // the kept address is not asked again
    }

    void yesterdayAndAnEmptyDay()
    {
        QZ_HistoryLocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        chooseDay(screen, QZ_Clock::now().date().addDays(-1));
        QVERIFY(mApp.waitForRead("R_Q_LOCATION", 2));
        QCOMPARE(lastQuery().value("fromTime").toString(), QZ_Clock::now().date().addDays(-1).toString("yyyyMMdd") + "000000");
        QCOMPARE(screen->mNaviTitleBtn()->text(), dayString(1));
        QCOMPARE(screen->mAllPointsArr().size(), 3);
        QCOMPARE(screen->mTimeLabe()->text(), dayString(1) + " 08:00:00");

        // Closing on the day already shown asks nothing.
        chooseDay(screen, QZ_Clock::now().date().addDays(-1));
        QVERIFY(!mApp.server.waitForWordCount("Q_LOCATION", 3, 200));

        chooseDay(screen, QZ_Clock::now().date().addDays(-3));
        QVERIFY(mApp.waitForRead("R_Q_LOCATION", 3));
        QVERIFY(screen->mAllPointsArr().isEmpty());
        QVERIFY(screen->mapView()->markers().isEmpty());
        QVERIFY(!screen->selectedView());
        QCOMPARE(screen->mAddressLabel()->text(), QStringLiteral("当前手表无定位信息"));
        QVERIFY(screen->mTimeLabe()->text().isEmpty());
        QVERIFY(screen->mLocTypeImgview()->pixmap().isNull());
        QVERIFY(!screen->mPreDotBtn()->isEnabled());
        QVERIFY(!screen->mNextDotBtn()->isEnabled());
    }

    void staleReplyAndStaleAddressAreDropped()
    {
        QZ_HistoryLocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QCOMPARE(mGeocoder.calls().size(), 1); // today's first point, not answered yet
        const QByteArray todayEcho = mApp.server.receivedFrames().last().field(1).toUtf8();

        mApp.server.on("Q_LOCATION", [](const DevServerFrame &) { return QByteArrayList(); });
        chooseDay(screen, QZ_Clock::now().date().addDays(-1));
        QVERIFY(mApp.server.waitForWordCount("Q_LOCATION", 2));
        QVERIFY(screen->isBusy());
        const QByteArray yesterdayEcho = mApp.server.receivedFrames().last().field(1).toUtf8();
        const QByteArray yy = QZ_Clock::now().date().addDays(-1).toString("yyMMdd").toUtf8();

        // A late second reply to the first request is not this screen's pending one.
        mApp.server.push("R_Q_LOCATION&0&" + todayEcho + "&{\"list\":[{\"time\":\"" + yy
                         + "090000\",\"locateType\":0,\"lat\":22.5,\"lon\":114.0}]}");
        QVERIFY(mApp.waitForRead("R_Q_LOCATION", 2));
        QCOMPARE(screen->mAllPointsArr().size(), 6);
        QVERIFY(screen->isBusy());

        mApp.server.push("R_Q_LOCATION&0&" + yesterdayEcho + "&{\"list\":[{\"time\":\"" + yy
                         + "090000\",\"locateType\":1,\"lat\":22.55,\"lon\":114.05}]}");
        QVERIFY(mApp.waitForRead("R_Q_LOCATION", 3));
        QVERIFY(!screen->isBusy());
        QCOMPARE(screen->mAllPointsArr().size(), 1);
        QVERIFY(!screen->mNextDotBtn()->isEnabled());

        // Today's address comes after yesterday was drawn: it is not written into yesterday.
        mGeocoder.answerPlace(0, QZ_PlaceDetails{{}, QStringLiteral("今天的地址")});
        QVERIFY(!screen->mAllPointsArr().at(0).toMap().contains("address"));
        QCOMPARE(screen->mAddressLabel()->text(), QStringLiteral("当前地理位置未知"));
    }

    void dayChangesOnlyOnceAsked()
    {
        QZ_HistoryLocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QZ_SocketEngine::shareQZSocket()->disconnectSocket();
        chooseDay(screen, QZ_Clock::now().date().addDays(-1));
        QCOMPARE(screen->mNaviTitleBtn()->text(), dayString(0));
        QCOMPARE(screen->mRequestDateStr(), dayString(0));
        QCOMPARE(screen->mAllPointsArr().size(), 6);
        QCOMPARE(mApp.server.countOf("Q_LOCATION"), 1);
    }

    void googleStepsByTapAndAsksAgain()
    {
        QZ_SystemConfig::shareSystemConfig()->setMapType(QZ_SystemConfig::kMapTypeGoogle);
        QZ_HistoryLocationViewController *screen = openOn(vq71);
        QVERIFY(screen);
        QCOMPARE(screen->mapView()->mapType(), int(QZ_SystemConfig::kMapTypeGoogle));
        QCOMPARE(screen->mapView()->camera().zoom, QZ_HistoryLocationViewController::kGoogleZoom);
        mGeocoder.answerPlace(0, QZ_PlaceDetails{{}, QStringLiteral("福中一路")});
        QCOMPARE(screen->mAddressLabel()->text(), QStringLiteral("福中一路"));
        QVERIFY(!screen->mAllPointsArr().at(0).toMap().contains("address"));
        // A tap on the last dot sets the buttons by its place in the day.
        screen->tapPoint(5);
        QVERIFY(screen->mPreDotBtn()->isEnabled());
        QVERIFY(!screen->mNextDotBtn()->isEnabled());
        screen->tapPoint(0);
        QCOMPARE(mGeocoder.calls().size(), 3); // Google keeps no address: asked again
    }
};

QZ_TEST_REGISTER(TstHistoryScreen)
#include "tst_historyscreen.moc"
