/*
 * Follows a location report from the simulated server through the phone's engine to its results:
 * the event log, the stored configuration, the message back to the server and the toast or local
 * notification. A test puts places and periods on the server, calls startDay to log in, reset the
 * child's events and clear the recorders, and then sends its reports. The events depend on the
 * ones before them, so the order of reports matters. One fixture serves the whole class, set up
 * and torn down around each test, and cleanup also undoes the fixed clock and the forced
 * background state.
 */
#include "HomeSchoolFixture.h"
#include "QZ_ApplicationState.h"
#include "QZ_Clock.h"

#include <QTimeZone>

// The event engine on the vq71's reports as the server pushes them: a school day's events, texts
// and reports, the gates, the noon switch, and where a reminder shows.
class TstHomeSchoolEngine : public QObject {
    Q_OBJECT
    HomeSchoolFixture f;
    // School and home are about 470 m apart and the street is more than a kilometre from both, so
    // a report lies near one of the two places at most.
    const QGeoCoordinate school{22.5431, 114.0580};
    const QGeoCoordinate home{22.5462, 114.0549};
    const QGeoCoordinate street{22.5500, 114.0700};
    static inline const QString kHomeMac = QStringLiteral("A4:5E:60:C1:22:07");

    // Built on the real current date; the default mask "1111111" in configureServer keeps the
    // tests independent of the weekday.
    static QDateTime today(int hour, int minute)
    {
        return QDateTime(QDate::currentDate(), QTime(hour, minute), QTimeZone::systemTimeZone());
    }
    // The vq71's places and periods on the server, school from 08:00 to 11:30 and 14:00 to 16:30,
    // home by 18:00.
    void configureServer(const QString &noonSwitch, const QString &enabled = "1", const QString &mask = "1111111")
    {
        const QVariantMap owner{{"wearerId", 5001}, {"imei", f.kImei}};
        const auto with = [&owner](QVariantMap record) {
            record.insert(owner);
            return record;
        };
        // The four periods get the same mask and switches; the model takes them from the type 4
        // one, the noon period.
        const auto period = [&](int id, int type, const char *start, const char *end) {
            return with({{"id", id}, {"type", type}, {"startTime", start}, {"endTime", end}, {"weekType", mask},
                         {"enabled", enabled}, {"eachEnabled", noonSwitch}});
        };
        f.app.simulation->peoplePlaces().setHomeSchool(
            {with({{"id", 901}, {"type", 2}, {"name", "福田小学"}, {"latitude", school.latitude()}, {"longitude", school.longitude()}}),
             with({{"id", 902}, {"type", 1}, {"name", "家"}, {"latitude", home.latitude()}, {"longitude", home.longitude()},
                   {"mac", kHomeMac}})},
            {period(911, 1, "0800", "1130"), period(912, 2, "1400", "1630"), period(913, 3, "1800", ""),
             period(914, 4, "1130", "1400")});
    }
    // Logged in with the day's events cleared and nothing shown yet; "now" late today.
    void startDay()
    {
        QVERIFY(f.logIn());
        // Whatever the login's reports made has reached the server before the day starts afresh.
        QVERIFY(f.app.roundTrip("C_PUSH_MESSAGE_HIS&1_8093&{}", "R_C_PUSH_MESSAGE_HIS"));
        // Later than the last report of these tests, 18:30, so none of them lies in the future.
        QZ_Clock::setFixedNow(today(23, 30));
        f.manager()->resetHomeShoolManagerOf(f.vq71());
        // Cleared after the login and the reset, so that what those two told, showed or sent is
        // not counted in the test.
        f.forgetTold();
        f.app.notifier.clear();
        f.app.server.clearReceived();
    }
    // Code and subcode in one number: 4.1 becomes 401, 10.0 becomes 1000.
    QList<int> codes() const
    {
        QList<int> all;
        // Today's: the demo world's log holds events of earlier days too.
        const QString day = today(0, 0).toString("yyyyMMdd");
        for (const HomeShoolEventInfo &event : f.vq71().eventArray)
            if (event.time.startsWith(day))
                all << event.eventCode * 100 + event.eventSubCode;
        return all;
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { f.setUp(); }
    void cleanup()
    {
        QZ_ApplicationState::shared()->setForcedBackground(false);
        QZ_Clock::reset();
        f.tearDown();
    }

    void aSchoolDay()
    {
        configureServer("1");
        startDay();
        // Eight reports give seven events: home before school 1, arrival 4, the repeat at 08:40
        // nothing, the street 5, the return 4.1, home at noon 7, school in the afternoon 10, home
        // in the evening 14.
        QVERIFY(f.report(today(7, 30), home));
        QVERIFY(f.report(today(8, 30), school));
        QVERIFY(f.report(today(8, 40), school)); // the same situation again
        QVERIFY(f.report(today(9, 0), street));
        QVERIFY(f.report(today(9, 10), school));
        QVERIFY(f.report(today(12, 0), street, kHomeMac.toLower().remove(':'))); // home by its WiFi
        QVERIFY(f.report(today(14, 30), school));
        QVERIFY(f.report(today(18, 30), home));
        QCOMPARE(codes(), (QList<int>{100, 400, 500, 401, 700, 1000, 1400}));
        // Events 1, 5 and 4.1 have no text and show no toast, yet they count among the childEvents
        // and the messages to the server.
        QCOMPARE(f.app.notifier.textsOfKind("toast"),
                 (QStringList{"小明:早上已到达学校", "小明:中午已到达家", "小明:下午已到达学校", "小明:晚上已到达家"}));
        QCOMPARE(f.childEvents, QStringList(7, f.kWearer));

        QVERIFY(f.app.server.waitForWordCount("C_PUSH_MESSAGE_HIS", 7));
        // Index 1 is the arrival at 08:30. Index 2, checked further down, is the departure at
        // 09:00, which is reported with empty content.
        const QVariantMap arrived = f.bodiesOf("C_PUSH_MESSAGE_HIS").at(1).toMap();
        QCOMPARE(arrived.value("imei").toString(), f.kImei);
        QCOMPARE(arrived.value("wearerId").toString(), f.kWearer);
        QCOMPARE(arrived.value("content").toString(), QString("早上已到达学校"));
        QCOMPARE(arrived.value("type").toString(), QString("1"));
        QCOMPARE(arrived.value("tldTime").toString(), today(8, 30).toString("yyyyMMddHHmmss"));
        QCOMPARE(arrived.value("pushFrom").toString(), QString("iOS"));
        QCOMPARE(arrived.value("alertMsgCode").toInt(), 4);
        QCOMPARE(arrived.value("alertMsgSubcode").toInt(), 0);
        QCOMPARE(f.bodiesOf("C_PUSH_MESSAGE_HIS").at(2).toMap().value("content").toString(), QString());
        // The events outlive a restart.
        QVariantList stored;
        // Filtered by day because the stored log also holds the demo world's earlier events.
        for (const QVariant &event : f.storedConfigs().first().toMap().value("eventDicArray").toList())
            if (event.toMap().value("time").toString().startsWith(today(0, 0).toString("yyyyMMdd")))
                stored << event;
        QCOMPARE(stored.size(), 7);
        // Index 4 is the noon arrival; the matched home's name has to be stored with it, as the
        // reminder text is built from it.
        QCOMPARE(stored.at(4).toMap().value("info").toMap().value("name").toString(), QString("家"));
    }

    void anEarlierRecordIsSkippedAndNothingSaved()
    {
        configureServer("1");
        startDay();
        QVERIFY(f.report(today(8, 30), school));
        const QVariant saved = QZ_Preferences::standard().value("homeSchoolConfig" + QZ_GlobalData::shareQZData()->mLoginUidStr);
        // Ten minutes before the last event. If it were judged, the street after a 4 would give a
        // 5, and the stored configuration would change.
        QVERIFY(f.report(today(8, 20), street));
        QCOMPARE(QZ_Preferences::standard().value("homeSchoolConfig" + QZ_GlobalData::shareQZData()->mLoginUidStr), saved);
        QVERIFY(f.report(today(8, 30), street)); // the same time as the last event passes
        QCOMPARE(codes(), (QList<int>{400, 500}));
    }

    void gatesGiveNothing_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("lat");
        // Each row breaks one condition of an otherwise normal arrival at school, which would give
        // a 4. Latitude 0 makes the test send longitude 0 as well.
        QTest::newRow("at 0, 0") << "1" << "1111111" << 0.0;
        QTest::newRow("switch off") << "0" << "1111111" << 22.5431;
        QTest::newRow("today off") << "1" << "0000000" << 22.5431;
    }
    void gatesGiveNothing()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, mask);
        QFETCH(double, lat);
        configureServer("1", enabled, mask);
        startDay();
        // Taken after startDay, so that changes made by the login and the reset do not count; a
        // report stopped at a gate must leave the stored value as it is.
        const QVariant saved = QZ_Preferences::standard().value("homeSchoolConfig" + QZ_GlobalData::shareQZData()->mLoginUidStr);
        QVERIFY(f.report(today(8, 30), QGeoCoordinate(lat, lat == 0 ? 0 : school.longitude())));
        QVERIFY(codes().isEmpty());
        QVERIFY(f.app.notifier.textsOfKind("toast").isEmpty());
        QCOMPARE(QZ_Preferences::standard().value("homeSchoolConfig" + QZ_GlobalData::shareQZData()->mLoginUidStr), saved);
    }

    void noonSwitchOffStoresAndReportsButShowsNothing()
    {
        configureServer("0");
        startDay();
        QVERIFY(f.report(today(12, 0), home));
        // The switch takes away the text, not the event: it is still logged, told to the listeners
        // and sent, with empty content, while neither kind of notification appears.
        QCOMPARE(codes(), QList<int>{700});
        QCOMPARE(f.childEvents, QStringList{f.kWearer});
        QVERIFY(f.app.server.waitForWord("C_PUSH_MESSAGE_HIS"));
        QCOMPARE(f.bodiesOf("C_PUSH_MESSAGE_HIS").first().toMap().value("content").toString(), QString());
        QVERIFY(f.app.notifier.textsOfKind("toast").isEmpty());
        QVERIFY(f.app.notifier.textsOfKind("local").isEmpty());
    }

    void inTheBackgroundALocalNotification()
    {
        configureServer("1");
        startDay();
        QZ_ApplicationState::shared()->setForcedBackground(true);
        // The same arrival gives a toast in aSchoolDay; in the background it goes to the local
        // notifications instead, not to both.
        QVERIFY(f.report(today(8, 30), school));
        QVERIFY(f.app.notifier.textsOfKind("toast").isEmpty());
        QCOMPARE(f.app.notifier.textsOfKind("local"), QStringList{"小明:早上已到达学校"});
    }

    void serverInChargeOrNoReplyYetHandlesNothing()
    {
        configureServer("1");
        // Set before startDay, so the value is in force at login. The phone must then leave alone
        // an arrival that would otherwise give a 4.
        f.app.simulation->peoplePlaces().setPushNewHomeSchool("true");
        startDay();
        QVERIFY(f.report(today(8, 30), school));
        QVERIFY(codes().isEmpty());
        // A new query puts the phone's engine off until its reply.
        f.manager()->queryUsrConfig({}, {});
        // Sent without waiting for the query's reply, with a later time than the first report so
        // that it is not skipped for its age.
        QVERIFY(f.report(today(8, 35), school));
        QVERIFY(codes().isEmpty());
        QVERIFY(f.app.notifier.textsOfKind("toast").isEmpty());
    }
};

QZ_TEST_REGISTER(TstHomeSchoolEngine)
#include "tst_homeschoolengine.moc"
