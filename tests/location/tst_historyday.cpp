/*
 * Feeds raw reply text and plain values to the helper functions behind the history track and the
 * interval slider, with no screen, server or clock involved. Replies go through decodedPara(),
 * which runs the socket decoder and hands on the "para" map; its "locs" list then goes to
 * validPoints(), whose output feeds the time formatting. The remaining tests are tables: Qt Test
 * runs a slot ending in _data first and then calls its partner once for each row, and QTEST
 * compares against the row's column of the given name.
 */
#include "QZTest.h"
#include "QZ_ContLocInterval.h"
#include "QZ_HistoryDay.h"
#include "QZ_SocketHistoryLoc.h"

// The history track's points as the reply brings them and the screen steps through them, and the
// continuous-location interval's stops.
class TstHistoryDay : public QObject {
    Q_OBJECT

    static QVariantMap decodedPara(const QString &payload)
    {
        // A missing "para" yields an empty map here, so a payload that fails to decode shows up in
        // the callers' comparisons and not as an error of its own.
        const QZ_SocketDecoded decoded = QZ_SocketHistoryLoc::decodeHistoryLoc(payload);
        return decoded.record.value("para").toMap();
    }

private slots:
    void invalidPointsAreDroppedInOrder()
    {
        // Two valid points around a (0, 0) point, one without a latitude and one with text
        // degrees; times come 12 digits long from the server.
        const QString payload = QStringLiteral(
            "R_Q_LOCATION&0&20261214080000123&{\"list\":["
            "{\"time\":\"261214073000\",\"locateType\":0,\"lat\":22.5462,\"lon\":114.0549},"
            "{\"time\":\"261214074500\",\"locateType\":1,\"lat\":0,\"lon\":0},"
            "{\"time\":\"261214080000\",\"locateType\":2,\"lon\":114.0579},"
            "{\"time\":\"261214120000\",\"locateType\":1,\"lat\":\"22.5425\",\"lon\":\"114.0586\"},"
            "{\"time\":\"261214163000\",\"locateType\":3,\"lat\":22.544,\"lon\":114.057}]}");
        const QVariantList locs = decodedPara(payload).value("locs").toList();
        // The decoder keeps all five points, the unusable ones included; dropping them is left to
        // validPoints().
        QCOMPARE(locs.size(), 5);
        const QVariantList valid = QZ_HistoryDay::validPoints(locs);
        QCOMPARE(valid.size(), 3);
        QCOMPARE(valid.at(0).toMap().value("time").toString(), QStringLiteral("20261214073000"));
        // The point whose degrees came as text survives. The server's 261214120000 has gained its
        // century by now and reads 20261214120000.
        QCOMPARE(valid.at(1).toMap().value("time").toString(), QStringLiteral("20261214120000"));
        QCOMPARE(valid.at(2).toMap().value("time").toString(), QStringLiteral("20261214163000"));
        QCOMPARE(QZ_HistoryDay::formatLocTimeStr(valid.at(1).toMap().value("time").toString()), QStringLiteral("2026-12-14 12:00:00"));
        QVERIFY(QZ_HistoryDay::validPoints({QVariantMap{{"time", "20261214"}}}).isEmpty());
    }

    void emptyDay()
    {
        const QVariantMap para = decodedPara(QStringLiteral("R_Q_LOCATION&0&20261214080000123&{\"list\":[]}"));
        // Checked before the list: a reply that failed to decode would give an empty list too, and
        // the next check alone would accept it.
        QCOMPARE(para.value("status").toString(), QStringLiteral("0"));
        QVERIFY(QZ_HistoryDay::validPoints(para.value("locs").toList()).isEmpty());
    }

    void timeText_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full") << "20261214073005" << "2026-12-14 07:30:05";
        QTest::newRow("longer") << "20261214073005123" << "2026-12-14 07:30:05";
        // Only the first 14 digits are used and nothing is guessed for shorter text. The live info
        // bar's formatTime() differs: it puts 20 before 12 digits.
        QTest::newRow("short unchanged") << "261214073005" << "261214073005";
        QTest::newRow("empty") << "" << "";
    }
    void timeText()
    {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        QCOMPARE(QZ_HistoryDay::formatLocTimeStr(time), shown);
    }

    void typeIcons()
    {
        QCOMPARE(QZ_HistoryDay::locTypeImage(0), QStringLiteral("qzloc_gps.png"));
        QCOMPARE(QZ_HistoryDay::locTypeImage("1"), QStringLiteral("qzloc_lbs.png"));
        QCOMPARE(QZ_HistoryDay::locTypeImage(2), QStringLiteral("qzloc_wifi.png"));
        // A type without an icon gives an empty name, while a missing type falls to 0 and so to
        // the GPS icon.
        QVERIFY(QZ_HistoryDay::locTypeImage(3).isEmpty());
        QCOMPARE(QZ_HistoryDay::locTypeImage(QVariant()), QStringLiteral("qzloc_gps.png")); // read as an integer: 0
    }

    void steps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("previous");
        QTest::addColumn<bool>("previousOff");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("nextOff");
        // The index is clamped to 0 and count - 1, and the flag tells whether the button is off
        // after the step. With 5 points and current 1, previous gives 0, the first point, so its
        // button goes off; next gives 2, short of the last index 4, so its button stays on.
        QTest::newRow("1 point") << 1 << 0 << 0 << true << 0 << true;
        QTest::newRow("2 points, first") << 2 << 0 << 0 << true << 1 << true;
        QTest::newRow("2 points, last") << 2 << 1 << 0 << true << 1 << true;
        QTest::newRow("5 points, first") << 5 << 0 << 0 << true << 1 << false;
        QTest::newRow("5 points, second") << 5 << 1 << 0 << true << 2 << false;
        QTest::newRow("5 points, middle") << 5 << 2 << 1 << false << 3 << false;
        QTest::newRow("5 points, fourth") << 5 << 3 << 2 << false << 4 << true;
        QTest::newRow("5 points, last") << 5 << 4 << 3 << false << 4 << true;
    }
    void steps()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        const QZ_HistoryDay::Step previous = QZ_HistoryDay::previous(current, count);
        const QZ_HistoryDay::Step next = QZ_HistoryDay::next(current, count);
        QTEST(previous.index, "previous");
        QTEST(previous.disablesButton, "previousOff");
        QTEST(next.index, "next");
        QTEST(next.disablesButton, "nextOff");
    }

    void nearestStop_data()
    {
        // A 315-point track: a step of 75 points.
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("stop");
        QTest::newRow("left end") << 0.0 << 0;
        // 37.5 / 75 is exactly 0.5 and stays on stop 0, so a plain round-half-up would break this
        // row; 37.6 / 75 is just above and gives 1.
        QTest::newRow("just under half a step") << 37.5 << 0;
        QTest::newRow("past half a step") << 37.6 << 1;
        QTest::newRow("on the third stop") << 150.0 << 2;
        QTest::newRow("past the last stop") << 312.0 << 4;
        QTest::newRow("left of the track") << -20.0 << 0;
    }
    void nearestStop()
    {
        QFETCH(double, x);
        QTEST(QZ_ContLocInterval::nearestStop(x, 315), "stop");
    }

    void stopOfInterval_data()
    {
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<int>("stop");
        QTest::newRow("180") << QVariant(180) << 0;
        QTest::newRow("600 as text") << QVariant("600") << 2;
        QTest::newRow("1800") << QVariant(1800) << 4;
        // A value that matches no stop falls back to the first one, as does an absent value.
        QTest::newRow("900 is no stop") << QVariant(900) << 0;
        QTest::newRow("no record") << QVariant() << 0;
    }
    void stopOfInterval()
    {
        QFETCH(QVariant, interval);
        QTEST(QZ_ContLocInterval::stopForInterval(interval), "stop");
    }
};

QZ_TEST_REGISTER(TstHistoryDay)
#include "tst_historyday.moc"
