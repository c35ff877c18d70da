#include "AccompanyFixture.h"
#include "QZTest.h"
#include "QZ_AccompanyDistance.h"
#include "QZ_ApplicationState.h"
#include "QZ_BlueToothUpdateLocDelegate.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_RecordingGeocoder.h"
#include "QZ_ScriptedPhonePosition.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SystemConfig.h"

#include <QGeoCoordinate>
#include <QWidget>

#include <memory>

namespace {
const QString kOutOfRange = QStringLiteral("\"小明\"手表超出您的亲子跟随范围，请及时关注");

struct RecordingLocDelegate : QZ_BlueToothUpdateLocDelegate {
    QStringList imeis;
    QGeoCoordinate last;
    void QZ_BlueTooth_UpdateLoc(const QString &imei, const QGeoCoordinate &location) override
    {
        imeis << imei;
        last = location;
    }
};
} // namespace

// The accompany engine's distance watch (signal to distance, five far readings in a row) and the
// phone-position relay (the live-location screen and the device server told of each linked watch),
// on the loopback adapter, a scripted phone and virtual time.
class TstAccompanyDistance : public QObject {
    Q_OBJECT

    AccompanyFixture mFixture;
    QZ_ScriptedPhonePosition mPhone;
    QZ_RecordingGeocoder mGeocoder;
    QStringList mUploads;
    std::unique_ptr<QWidget> mWindow;

    void link()
    {
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mFixture.device(mFixture.vq71Imei, QStringLiteral("小明"))), 1);
        QZ_Timing::advance(2000);
        QCOMPARE(mFixture.vq71State(), 2);
    }
    int alertsOutOfRange() const { return int(AccompanyFixture::alerts().count(kOutOfRange)); }
    // The vq71's latest report as the device server gave it: a fix of this kind (0 GPS, 1 WiFi).
    void cacheFix(int locType)
    {
        QZ_GlobalData::shareQZData()->saveOneDeviceLatestDataWithImei(
            {{"imei", mFixture.vq71Imei}, {"loc", QVariantMap{{"locType", locType}, {"lat", 22.5}, {"lon", 114.0}}}},
            mFixture.vq71Imei);
    }

    // The engine on its loopback world (the test world made anew), with this test's phone,
    // geocoder and a recorder of uploads.
    void start(qint64 connectDelayMsecs = 500, const QList<QZ_ScriptedPeripheral::Signal> &vq71Signal = {})
    {
        mFixture.setUp(connectDelayMsecs, 3600 * 1000, vq71Signal);
        QZ_SystemConfig::shareSystemConfig()->setMapType(QZ_SystemConfig::kMapTypeAMap);
        mPhone.forget();
        QZ_PhonePosition::install(&mPhone);
        QZ_Geocoder::install(&mGeocoder);
        mGeocoder.clear();
        mUploads.clear();
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            if (payload.startsWith(QLatin1String("U_TRACKER_LATEST_LOCATION&")))
                mUploads << payload;
            return true;
        });
    }

private slots:
    void init()
    {
        // Somebody sees the application.
        mWindow = std::make_unique<QWidget>();
        mWindow->show();
    }
    void cleanup()
    {
        mFixture.tearDown();
        mWindow.reset();
        QZ_SocketPackageSender::setSink({});
        QZ_Geocoder::install(nullptr);
        QZ_PhonePosition::install(nullptr);
        QZ_ApplicationState::shared()->setForcedBackground(std::nullopt);
    }

    void distanceOfSignal_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<double>("metres");
        QTest::newRow("-60 dBm") << -60 << 1.0;
        QTest::newRow("-80 dBm") << -80 << 6.3096;
        QTest::newRow("-85 dBm is exactly 10 m") << -85 << 10.0;
        QTest::newRow("-86 dBm") << -86 << 10.9648;
        QTest::newRow("-90 dBm") << -90 << 15.8489;
    }
    void distanceOfSignal()
    {
        QFETCH(int, rssi);
        QFETCH(double, metres);
        QVERIFY(qAbs(QZ_AccompanyDistance::calcDistByRSSI(rssi) - metres) < 1e-3);
        if (rssi == -85)
            QCOMPARE(QZ_AccompanyDistance::calcDistByRSSI(rssi), QZ_AccompanyDistance::kNearMetres);
    }

    // Before each tick: a reading in dBm taken since the last tick, "none", or "stale" (a reading
    // taken before the last tick). The ticks that alert ("A") and the count left.
    void readingsAtTicks_data()
    {
        QTest::addColumn<QString>("readings");
        QTest::addColumn<QString>("alerts");
        QTest::addColumn<int>("countLeft");
        QTest::newRow("five far readings") << "-90 -90 -90 -90 -90" << "....A" << 0;
        QTest::newRow("a near one restarts") << "-90 -90 -80 -90 -90 -90 -90" << "......." << 4;
        QTest::newRow("10 m is near") << "-90 -90 -85 -90" << "...." << 1;
        QTest::newRow("-86 dBm counts") << "-86 -86 -86 -86 -86 -86" << "....A." << 1;
        QTest::newRow("no reading keeps the count") << "-90 -90 none -90 -90 -90" << ".....A" << 0;
        QTest::newRow("0 and 127 tell nothing") << "-90 0 127 -90" << "...." << 2;
        QTest::newRow("a reading older than the last tick") << "-90 stale -90" << "..." << 2;
    }
    void readingsAtTicks()
    {
        QFETCH(QString, readings);
        QFETCH(QString, alerts);
        QFETCH(int, countLeft);
        QZ_AccompanyDistance distance;
        const QString name = QStringLiteral("A5856D");
        qint64 lastTick = 1000;
        QString seen;
        for (const QString &reading : readings.split(QLatin1Char(' '))) {
            const qint64 now = lastTick + 30000;
            if (reading == QLatin1String("stale"))
                distance.noteReading(name, -90, lastTick - 1);
            else if (reading != QLatin1String("none"))
                distance.noteReading(name, reading.toInt(), now - 100);
            seen += distance.checkAtTick(name, lastTick, now) ? QLatin1Char('A') : QLatin1Char('.');
            lastTick = now;
        }
        QCOMPARE(seen, alerts);
        QCOMPARE(distance.farCount(name), countLeft);
    }

    // The vq71 far away from the link on: the fifth tick warns once; a stop and a new link count
    // from 0 again.
    void farWatchWarnsAtTheFifthTick()
    {
        start(500, {{0, -90}});
        link();
        QZ_Timing::advance(4 * QZ_BlueToothEngine::kReadRssiEveryMsecs);
        QCOMPARE(alertsOutOfRange(), 0);
        QZ_Timing::advance(QZ_BlueToothEngine::kReadRssiEveryMsecs);
        QCOMPARE(alertsOutOfRange(), 1);
        QZ_Timing::advance(3 * QZ_BlueToothEngine::kReadRssiEveryMsecs);
        QCOMPARE(mFixture.engine->distance().farCount(QStringLiteral("A5856D")), 3);
        mFixture.engine->offConnectBTWithInfo(mFixture.device(mFixture.vq71Imei));
        link();
        QCOMPARE(mFixture.engine->distance().farCount(QStringLiteral("A5856D")), 0);
        QZ_Timing::advance(4 * QZ_BlueToothEngine::kReadRssiEveryMsecs);
        QCOMPARE(mFixture.engine->distance().farCount(QStringLiteral("A5856D")), 4);
        QZ_Timing::advance(QZ_BlueToothEngine::kReadRssiEveryMsecs);
        QCOMPARE(mFixture.engine->distance().farCount(QStringLiteral("A5856D")), 0); // warned again
    }

    // The live-location screen listening: told at once, then at most every 30 s; the server at
    // most every 120 s, and never over the watch's own GPS fix (the time still stamped).
    void relayTimeline()
    {
        start();
        link();
        cacheFix(1);
        RecordingLocDelegate screen;
        mFixture.engine->setMUpdateLocDelegate(&screen);
        QCOMPARE(screen.imeis, QStringList()); // no fix yet
        mPhone.moveTo(QGeoCoordinate(22.5431, 114.0579));
        mFixture.engine->setMUpdateLocDelegate(&screen);
        QCOMPARE(screen.imeis, QStringList{mFixture.vq71Imei});
        QCOMPARE(screen.last, QGeoCoordinate(22.5431, 114.0579));
        QZ_Timing::advance(1000); // advertisements
        QCOMPARE(screen.imeis.size(), 1);
        QCOMPARE(mUploads.size(), 1);
        QVERIFY(mUploads.first().contains(QStringLiteral("\"latitude\":22.5431")));
        QVERIFY(mUploads.first().contains(QStringLiteral("\"mapType\":\"4\"")));
        QZ_Timing::advance(QZ_PhonePositionRelay::kDelegateEveryMsecs);
        QCOMPARE(screen.imeis.size(), 2);
        QCOMPARE(mUploads.size(), 1);
        cacheFix(0);
        QZ_Timing::advance(QZ_PhonePositionRelay::kUploadEveryMsecs);
        QCOMPARE(mUploads.size(), 1); // the watch's GPS fix is better
        cacheFix(1);
        QZ_Timing::advance(QZ_PhonePositionRelay::kUploadEveryMsecs / 2);
        QCOMPARE(mUploads.size(), 1); // stamped at the refused upload
        QZ_Timing::advance(QZ_PhonePositionRelay::kUploadEveryMsecs / 2);
        QCOMPARE(mUploads.size(), 2);

        // Nobody sees the application, then no fix, then the screen lets go: nothing more.
        const qsizetype told = screen.imeis.size();
        mWindow->hide();
        QZ_Timing::advance(QZ_PhonePositionRelay::kUploadEveryMsecs);
        QCOMPARE(screen.imeis.size(), told);
        mWindow->show();
        mPhone.moveTo(QGeoCoordinate(0, 0));
        QZ_Timing::advance(QZ_PhonePositionRelay::kUploadEveryMsecs);
        QCOMPARE(screen.imeis.size(), told);
        mPhone.moveTo(QGeoCoordinate(22.5431, 114.0579));
        mFixture.engine->setMUpdateLocDelegate(nullptr);
        QZ_Timing::advance(QZ_PhonePositionRelay::kUploadEveryMsecs);
        QCOMPARE(screen.imeis.size(), told);
        QCOMPARE(mUploads.size(), 2);
    }

    // Only the linked watch at its link's address moves anything: not a watch still connecting,
    // not a stranger advertising the same name.
    void relayOnlyForTheLinkedWatch()
    {
        start(3600 * 1000); // never connects
        mPhone.moveTo(QGeoCoordinate(22.5431, 114.0579));
        RecordingLocDelegate screen;
        mFixture.engine->setMUpdateLocDelegate(&screen);
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mFixture.device(mFixture.vq71Imei, QStringLiteral("小明"))), 1);
        QZ_Timing::advance(2000);
        QCOMPARE(screen.imeis, QStringList());
        QCOMPARE(mUploads, QStringList());

        mFixture.tearDown();
        start();
        link();
        QZ_ScriptedPeripheral stranger;
        stranger.name = QStringLiteral("A5856D");
        stranger.address = QStringLiteral("AC:00:00:00:99:99");
        mFixture.world->addPeripheral(stranger);
        mFixture.world->setInReach(mFixture.vq71Address, false);
        mFixture.engine->offConnectBTWithInfo(mFixture.device(mFixture.vq71Imei), false);
        mFixture.engine->setMUpdateLocDelegate(&screen);
        QZ_Timing::advance(QZ_PhonePositionRelay::kUploadEveryMsecs);
        QCOMPARE(screen.imeis, QStringList());
        QCOMPARE(mUploads, QStringList());
    }

    // With AMap the phone's last fix and its address are kept for the story toy's registration;
    // the address is asked again only after a move of 50 m.
    void savedPhonePosition()
    {
        start();
        QZ_BluetoothAccompany *accompany = mFixture.engine;
        QVERIFY(accompany->savedPhonePosition().isEmpty());
        mPhone.moveTo(QGeoCoordinate(0, 0));
        QVERIFY(accompany->savedPhonePosition().isEmpty());
        const QGeoCoordinate first(22.5431, 114.0579);
        mPhone.moveTo(first);
        QCOMPARE(mGeocoder.calls().size(), 1);
        QCOMPARE(mGeocoder.calls().first().radiusMetres, 1000);
        QCOMPARE(accompany->savedPhonePosition().value("address").toString(), QString());
        mGeocoder.answerPlace(0, QZ_PlaceDetails{first, QStringLiteral("深圳市福田区福中三路")});
        QZ_Timing::advance(0);
        QCOMPARE(accompany->savedPhonePosition().value("address").toString(), QStringLiteral("深圳市福田区福中三路"));

        const QGeoCoordinate near = first.atDistanceAndAzimuth(40, 90);
        mPhone.moveTo(near);
        QCOMPARE(mGeocoder.calls().size(), 1);
        QCOMPARE(accompany->savedPhonePosition().value("lon").toDouble(), near.longitude());
        QCOMPARE(accompany->savedPhonePosition().value("address").toString(), QStringLiteral("深圳市福田区福中三路"));

        mPhone.moveTo(first.atDistanceAndAzimuth(60, 90));
        QCOMPARE(mGeocoder.calls().size(), 2);
        mGeocoder.failPlace(1, QStringLiteral("no answer"));
        QZ_Timing::advance(0);
        QCOMPARE(accompany->savedPhonePosition().value("address").toString(), QString());

        mPhone.moveTo(QGeoCoordinate(0, 10));
        QCOMPARE(accompany->savedPhonePosition().value("lon").toDouble(), 10.0);
    }
    void noSavedPositionWithGoogleMaps()
    {
        start();
        QZ_SystemConfig::shareSystemConfig()->setMapType(QZ_SystemConfig::kMapTypeGoogle);
        RecordingLocDelegate screen;
        mFixture.engine->setMUpdateLocDelegate(&screen); // the phone runs for the screen
        mPhone.moveTo(QGeoCoordinate(22.5431, 114.0579));
        QVERIFY(mFixture.engine->savedPhonePosition().isEmpty());
        QCOMPARE(mGeocoder.calls().size(), 0);
    }

    void nobodySeesTheApplication_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown") << "shown" << false;
        QTest::newRow("minimised") << "minimised" << true;
        QTest::newRow("hidden") << "hidden" << true;
        QTest::newRow("forced into the background") << "background" << true;
    }
    void nobodySeesTheApplication()
    {
        QFETCH(QString, window);
        QFETCH(bool, hidden);
        if (window == QLatin1String("minimised"))
            mWindow->setWindowState(Qt::WindowMinimized);
        else if (window == QLatin1String("hidden"))
            mWindow->hide();
        else if (window == QLatin1String("background"))
            QZ_ApplicationState::shared()->setForcedBackground(true);
        QCOMPARE(QZ_ApplicationState::shared()->isHidden(), hidden);
    }
};

QZ_TEST_REGISTER(TstAccompanyDistance)
#include "tst_accompanydistance.moc"
