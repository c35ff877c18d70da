/*
 * Tests the track-history and Wi-Fi commands, whose replies do not say which watch they belong to.
 * Packing a request remembers its imei under the echo token, and parsing the reply takes that imei
 * back, so a request has to be packed before its reply is parsed. The last test exercises that
 * store, QZ_SocketRequestImeis, on its own. The day-length test also changes the process time
 * zone, which cleanup() restores to unset.
 */
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketHistoryLoc.h"
#include "QZ_SocketModifyWiFi.h"
#include "QZ_SocketRequestImeis.h"

#include <QTimeZone>

class TstSocketHistoryWifi : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;

private slots:
    void init()
    {
        capture.start();
        // Both stores are reached through static calls and outlive a single test. The stamp used
        // as token is the same in these tests, so an entry left behind could be matched by a later
        // test's reply.
        QZ_SocketHistoryLoc::pendingRequests().clear();
        QZ_SocketModifyWiFi::pendingRequests().clear();
        PeoplePlacesCapture::bindTom();
    }
    void cleanup()
    {
        capture.stop();
        // QtTest runs cleanup after a failed check too, so a zone set by one data row does not
        // carry over to the next test.
        qunsetenv("TZ");
    }

    void historyDayEndsAtTheNextLocalMidnight_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("hours");
        QTest::newRow("leap day") << QByteArray("UTC") << "20160229000000" << "20160301000000" << 24;
        // On this day clocks in Berlin jump from 02:00 to 03:00. Adding a flat 24 hours to the
        // start would give 20160328010000, one hour past midnight.
        QTest::newRow("spring forward: 23 hours") << QByteArray("Europe/Berlin") << "20160327000000" << "20160328000000" << 23;
        // The opposite case: 24 hours after the start is still 23:00 on 30 October, so the last
        // hour of the track would be lost.
        QTest::newRow("fall back: 25 hours") << QByteArray("Europe/Berlin") << "20161030000000" << "20161031000000" << 25;
        QTest::newRow("year end") << QByteArray("UTC") << "20161231000000" << "20170101000000" << 24;
    }

    void historyDayEndsAtTheNextLocalMidnight()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, hours);
        qputenv("TZ", zone);
        const QDateTime start = QDateTime::fromString(from, "yyyyMMddHHmmss");
        // Confirms that the zone took effect before the packer is judged. If TZ were ignored, the
        // 23 and 25 hour rows would fail here and not look like a packing error.
        QCOMPARE(start.secsTo(QDateTime::fromString(to, "yyyyMMddHHmmss")), qint64(hours) * 3600);
        const QString text = QZ_SocketHistoryLoc::packageHistoryLoc(
            {{"id", 8063}, {"para", QVariantMap{{"imei", "863000000000007"}, {"date", from}}}});
        QVERIFY(text.startsWith("Q_LOCATION&20160229083000000&"));
        // section('&', 2) returns everything from the third field on, so the JSON stays whole even
        // if it contains the separator.
        const QVariantMap body = QZ_SocketCommandSupport::decodeJson(text.section('&', 2)).toMap();
        QCOMPARE(body, (QVariantMap{{"fromTime", from}, {"toTime", to}, {"imei", "863000000000007"}}));
    }

    void trackIsFiledUnderTheWatchAsked()
    {
        QZ_SocketHistoryLoc::packageHistoryLoc({{"para", QVariantMap{{"imei", "863000000000007"}, {"date", "20160229000000"}}}});
        // The user selects another watch before the reply arrives.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", "863000000000099"}});
        QZ_SocketHistoryLoc::parseHistoryLoc(
            "R_Q_LOCATION&0&20160229083000000&{\"list\":[{\"time\":\"160229083000\",\"locateType\":1,\"lat\":22.5,\"lon\":113.9}]}");
        const QVariantMap para = capture.posted.first().value("para").toMap();
        QCOMPARE(para.value("imei").toString(), QString("863000000000007"));
        const QVariantList locs = para.value("locs").toList();
        QCOMPARE(locs.size(), 1);
        // The twelve-digit time gains its century: 160229083000 becomes 20160229083000.
        QCOMPARE(locs.first().toMap().value("time").toString(), QString("20160229083000"));
        QCOMPARE(locs.first().toMap().value("loc").toMap().value("locType").toInt(), 1);

        // A reply to no known request names no watch.
        QZ_SocketHistoryLoc::parseHistoryLoc("R_Q_LOCATION&0&20160229083000000&{}");
        // The token is the same as above, but the first reply has already used up its entry. The
        // imei must then be empty, not that of the watch now selected.
        QCOMPARE(capture.posted.last().value("para").toMap().value("imei").toString(), QString());
        QCOMPARE(capture.posted.last().value("para").toMap().value("locs").toList(), QVariantList{});
    }

    void wifiList()
    {
        QZ_SocketModifyWiFi::packageGetTrackerWifi({{"id", 8056}, {"para", QVariantMap{{"imei", "863000000000007"}}}});
        QCOMPARE(capture.sent, QStringList{"G_TRACKER_WIFI&20160229083000000&{\"imei\":\"863000000000007\",\"mt\":\"4\"}"});
        // Selecting another watch between request and reply shows that the result follows the
        // token, not the current selection.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", "863000000000099"}});
        QZ_SocketModifyWiFi::parseGetTrackerWifi("R_G_TRACKER_WIFI&0&20160229083000000&[{\"m\":\"aa:bb\",\"i\":\"home & office\"}]");
        const QVariantMap para = capture.posted.first().value("para").toMap();
        QCOMPARE(capture.posted.first().value("id").toInt(), 8056);
        QCOMPARE(para.value("imei").toString(), QString("863000000000007"));
        // The short keys "m" and "i" are renamed to "mac" and "ssid", and the separator inside the
        // network name survives.
        QCOMPARE(para.value("wifis").toList(), (QVariantList{QVariantMap{{"mac", "aa:bb"}, {"ssid", "home & office"}}}));

        const QString correction = QZ_SocketModifyWiFi::packetModifyWifiLocation(
            {{"id", 8058}, {"para", QVariantMap{{"imei", "863000000000007"}, {"mapType", "1"}}}});
        // The caller passes mapType "1", but "4" is what must be sent: the packer overrides this
        // value.
        QCOMPARE(QZ_SocketCommandSupport::decodeJson(correction.section('&', 2)).toMap().value("mapType").toString(), QString("4"));
    }

    void requestMemoryIsBounded()
    {
        QZ_SocketRequestImeis pending;
        for (int i = 0; i < QZ_SocketRequestImeis::kMaxPending + 5; ++i)
            pending.remember(QString::number(i), "imei" + QString::number(i));
        // Five entries beyond the limit push out the oldest ones, starting with key 0.
        QCOMPARE(pending.take("0"), QString());
        // Key 36 is added only if kMaxPending is at least 32, so lowering the limit means choosing
        // another key here.
        QCOMPARE(pending.take("36"), QString("imei36"));
        // take() removes what it returns, so a second take of the same key gives an empty string.
        QCOMPARE(pending.take("36"), QString());
    }
};

QZ_TEST_REGISTER(TstSocketHistoryWifi)
#include "tst_sockethistorywifi.moc"
