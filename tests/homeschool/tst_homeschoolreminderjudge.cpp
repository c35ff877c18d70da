/*
 * Drives the shared reminder engine with hand-made position records and checks what it logs,
 * alerts and stores. Before each test the world is set up, a guardian logs in, the clock is fixed
 * at 23:00 on the Monday and a configuration is stored. Most tests then send records through
 * report(), which the engine turns into a period, a position and from these an event type, and
 * read the outcome back from the day's log and the recording notifier. Others call the engine's
 * lookups directly, without a record.
 */
#include "HomeSchoolReminderJudge.h"
#include "HomeSchoolReminderManager.h"
#include "AppOnDemoWorld.h"
#include "QZTest.h"
#include "QZ_ApplicationState.h"
#include "QZ_Clock.h"
#include "QZ_GeoArea.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_Localizable.h"

#include <QTimeZone>

// The older reminder's judging on the phone, with the clock fixed: school from 08:00 to 16:30,
// home by 18:00, Monday to Friday, for the demo guardian's vq71 (小明).
class TstHomeSchoolReminderJudge : public QObject {
    Q_OBJECT
    AppOnDemoWorld app;
    static inline const QString kImei = QStringLiteral("860000000000011");
    // Home and school on one parallel, the same longitude step either side of the middle: the
    // middle is exactly as far from both.
    static constexpr double kLat = 22.5;
    static constexpr double kMiddleLon = 114.0;
    // This step is 2^-7, so 114 minus and plus it are exact doubles and rounding cannot tip the
    // tie at the middle towards either place.
    static constexpr double kStep = 0.0078125;
    const QPointF home{kLat, kMiddleLon - kStep};
    const QPointF school{kLat, kMiddleLon + kStep};
    // A hundredth of a degree of latitude is about 1.1 km, so with the default 200 m deviation
    // this point is outside both places.
    const QPointF street{kLat + 0.01, kMiddleLon};
    static inline const QDate kMonday{2026, 12, 14};

    static HomeSchoolReminderManager *engine() { return HomeSchoolReminderManager::shareManager(); }
    static QDateTime at(const QDate &day, int hour, int minute, int second = 0)
    {
        return QDateTime(day, QTime(hour, minute, second), QTimeZone::systemTimeZone());
    }
    // The date is a mere carrier: the tests judge days in 2026 against these values, so what
    // counts is the time of day.
    static QDateTime timeOfDay(int hour, int minute, int second = 0) { return at(QDate(2000, 1, 1), hour, minute, second); }
    // Points hold latitude in x and longitude in y. The key "homePostion" must keep its spelling,
    // which differs from "schoolPosition" beside it.
    QVariantMap config(double deviation = 200, const QString &frequency = "1111100") const
    {
        const auto place = [](const QPointF &p, int id) {
            return QVariantMap{{"lat", p.x()}, {"lon", p.y()}, {"address", "地址"}, {"id", id}};
        };
        return {{"imei", kImei},          {"onoff", true},
                {"frequency", frequency}, {"deviation", deviation},
                {"homePostion", place(home, 1)}, {"schoolPosition", place(school, 2)},
                {"reachSchoolTime", timeOfDay(8, 0)}, {"leaveSchoolTime", timeOfDay(16, 30)},
                {"reachHomeTime", timeOfDay(18, 0)}};
    }
    // The time travels as text with a two-digit year and no zone: Monday 08:15 becomes
    // "261214081500".
    static void report(const QDateTime &time, const QPointF &where)
    {
        engine()->trakerLocationUpdate({QVariantMap{{"imei", kImei},
                                                    {"loc", QVariantMap{{"lat", where.x()}, {"lon", where.y()}}},
                                                    {"time", time.toString("yyMMddHHmmss")}}});
    }
    // A missing log and a log without events both give an empty list; tests that must tell them
    // apart look at the optional itself.
    static QList<int> types()
    {
        QList<int> found;
        for (const QVariant &event : engine()->getHomeSchoolReminderLogByImei(kImei).value_or(QVariantMap()).value("logArray").toList())
            found << event.toMap().value("logType").toInt();
        return found;
    }
    QStringList alerts() const { return app.notifier.textsOfKind("alert"); }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    // The notifier is cleared last, so that nothing shown during the login or the configuring
    // counts as an alert of the test. 23:00 is later than the times reported for that Monday, so
    // the whole school day is already past and still today.
    void init()
    {
        app.setUp();
        QVERIFY(app.logIn(QStringLiteral("13800000000"), QStringLiteral("demo1234")));
        QZ_Clock::setFixedNow(at(kMonday, 23, 0));
        engine()->updateHomeSchoolReminderConfig(config());
        app.notifier.clear();
    }
    // Language, forced background and clock outlast a test, and cleanup runs after a failed one
    // too. Without this the English test would leave its wording to tests that compare Chinese
    // texts.
    void cleanup()
    {
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QZ_ApplicationState::shared()->setForcedBackground(false);
        QZ_Clock::reset();
        app.tearDown();
    }

    void aSchoolDayOnlyClimbs_data()
    {
        // Times are hour * 100 + minute, so 815 is split into 8 and 15. Entry i of this list
        // belongs to entry i of "where".
        QTest::addColumn<QList<int>>("hourMinute");
        QTest::addColumn<QList<int>>("where"); // 0 home, 1 school, 2 street
        QTest::addColumn<QList<int>>("expectedTypes");
        QTest::addColumn<QStringList>("expectedAlerts");
        QTest::newRow("at home before school: nothing to tell")
            << QList<int>{730} << QList<int>{0} << QList<int>{0} << QStringList();
        QTest::newRow("still at home after school starts: late")
            << QList<int>{730, 815} << QList<int>{0, 0} << QList<int>{0, 1} << QStringList{"小明 迟到"};
        // Each report logs a higher type than the last: 0, 1, 2, then 5 at home at 17:00. The
        // street at 19:00 would be a 4, which is below 5 and is not logged. The "late" alert is
        // not pressed here, so it stays the one alert even though later events are logged.
        QTest::newRow("a whole day; nothing after home")
            << QList<int>{730, 815, 900, 1700, 1900} << QList<int>{0, 0, 1, 0, 2} << QList<int>{0, 1, 2, 5}
            << QStringList{"小明 迟到"};
        QTest::newRow("at school after school ends: nothing")
            << QList<int>{1700} << QList<int>{1} << QList<int>() << QStringList();
        QTest::newRow("elsewhere after the home time: not home")
            << QList<int>{1900} << QList<int>{2} << QList<int>{4} << QStringList{"小明 没有到家"};
    }
    void aSchoolDayOnlyClimbs()
    {
        QFETCH(QList<int>, hourMinute);
        QFETCH(QList<int>, where);
        QFETCH(QList<int>, expectedTypes);
        QFETCH(QStringList, expectedAlerts);
        const QPointF places[] = {home, school, street};
        for (qsizetype i = 0; i < hourMinute.size(); ++i)
            report(at(kMonday, hourMinute.at(i) / 100, hourMinute.at(i) % 100), places[where.at(i)]);
        QCOMPARE(types(), expectedTypes);
        QCOMPARE(alerts(), expectedAlerts);
    }

    // One alert of the engine at a time; once pressed, the next event is shown.
    void oneAlertAtATimeAndInTheBackgroundANotification()
    {
        report(at(kMonday, 8, 15), home);
        report(at(kMonday, 9, 0), school);
        QCOMPARE(alerts(), QStringList{"小明 迟到"});
        QVERIFY(engine()->isAlertShown());
        QVERIFY(app.notifier.pressAlertButton(0));
        QVERIFY(!engine()->isAlertShown());
        // The arrival at school at 09:00 came while the "late" alert was open and is not caught up
        // after the press; the next alert comes from this new report.
        report(at(kMonday, 17, 0), home);
        QCOMPARE(alerts(), (QStringList{"小明 迟到", "小明 到家"}));
        QVERIFY(app.notifier.pressAlertButton(0));

        // Without the reset 08:15 would be earlier than the 17:00 already logged, and would renew
        // the position without making an event.
        engine()->resetHomeSchoolReminderlog(kImei);
        QZ_ApplicationState::shared()->setForcedBackground(true);
        report(at(kMonday, 8, 15), home);
        QCOMPARE(app.notifier.textsOfKind("local"), QStringList{"小明 迟到"});
        // Still the two alerts from before: in the background the event went out as a local
        // notification instead.
        QCOMPARE(alerts().size(), 2);
    }

    // English words each event as a sentence of its own, not the log's caption after the name.
    void inEnglishEachEventIsASentence()
    {
        QVERIFY(QZ_Localizable::useLanguage(QStringLiteral("en")));
        report(at(kMonday, 8, 15), home);
        // An open alert holds back the next one, so each must be pressed before the following
        // report.
        QVERIFY(app.notifier.pressAlertButton(0));
        report(at(kMonday, 9, 0), school);
        QVERIFY(app.notifier.pressAlertButton(0));
        report(at(kMonday, 17, 0), home);
        QCOMPARE(alerts(), (QStringList{"小明 is late", "小明 is at school", "小明 is home"}));
    }

    void anEarlierOrEqualTimeOnlyRenewsThePosition()
    {
        int saved = 0;
        QObject observer;
        // Counts the stores of the log, so that a store which adds no event is seen as well.
        QZ_AppEvent<QZ_ArrivalMarkLogStored>::subscribe(&observer, [&saved](const QZ_ArrivalMarkLogStored &) { ++saved; });
        report(at(kMonday, 9, 0), school);
        const QVariantMap before = engine()->getHomeSchoolReminderLogByImei(kImei).value();
        // First the same time as the logged one, then a quarter of an hour earlier. Both come from
        // the street, so the position changes from school to elsewhere while the events stay as
        // they were.
        for (const QDateTime &time : {at(kMonday, 9, 0), at(kMonday, 8, 45)}) {
            report(time, street);
            const QVariantMap after = engine()->getHomeSchoolReminderLogByImei(kImei).value();
            QCOMPARE(after.value("logArray"), before.value("logArray"));
            QCOMPARE(after.value("postionStatus").toInt(), int(HomeSchoolReminderJudge::Elsewhere));
            QCOMPARE(after.value("timeStamp").toString(), QStringLiteral("20261214"));
        }
        // One store for the arrival and one for each of the two renewals; the list below still has
        // a single entry, as the watch's log is replaced and not appended.
        QCOMPARE(saved, 3);
        QCOMPARE(QZ_Preferences::standard().value("homeSchoolReminderLog").toList().size(), 1);
    }

    // The event of each period (rows) and position (at home, elsewhere, at school, undetermined);
    // -1 for none.
    void theEventTable_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("before school") << 0 << QList<int>{0, 0, 2, -1};
        QTest::newRow("school hours") << 1 << QList<int>{1, 1, 2, -1};
        QTest::newRow("after school") << 2 << QList<int>{5, 3, -1, -1};
        // Still at school past the home time counts as not home, the same as elsewhere, whereas
        // the row above gives no event at school.
        QTest::newRow("after the home time") << 3 << QList<int>{5, 4, 4, -1};
        QTest::newRow("no period") << 4 << QList<int>{-1, -1, -1, -1};
    }
    void theEventTable()
    {
        QFETCH(int, period);
        QFETCH(QList<int>, expected);
        QList<int> got;
        // Position codes in the order of the table's columns: 2 at home, 3 elsewhere, 4 at school,
        // 0 undetermined. An empty optional becomes -1.
        for (const int position : {2, 3, 4, 0})
            got << HomeSchoolReminderJudge::eventType(position, period).value_or(-1);
        QCOMPARE(got, expected);
    }

    void weekdaysCountFromMonday_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("works");
        QTest::newRow("1111100 on Monday") << "1111100" << kMonday << true;
        QTest::newRow("1111100 on Friday") << "1111100" << kMonday.addDays(4) << true;
        QTest::newRow("1111100 on Sunday") << "1111100" << kMonday.addDays(6) << false;
        // Character 0 stands for Monday, so the "y" at index 1 answers for Tuesday.
        QTest::newRow("lower-case y") << "0y00000" << kMonday.addDays(1) << true;
        QTest::newRow("T is true") << "00T0000" << kMonday.addDays(2) << true;
        QTest::newRow("9 is true") << "9000000" << kMonday << true;
        QTest::newRow("other letters are false") << "N000000" << kMonday << false;
        // Sunday needs index 6 and six characters end at index 5; a missing character counts as a
        // day off.
        QTest::newRow("too short for Sunday") << "111111" << kMonday.addDays(6) << false;
    }
    void weekdaysCountFromMonday()
    {
        QFETCH(QString, frequency);
        QFETCH(QDate, day);
        QFETCH(bool, works);
        QCOMPARE(HomeSchoolReminderManager::isInfrequencyDate({{"frequency", frequency}}, at(day, 12, 0)), works);
    }

    void nothingIsJudgedOnASunday()
    {
        // The clock moves to the Sunday too, so the record is of today and the "0" at index 6 of
        // the frequency is what stops the judging, not the age of the record.
        QZ_Clock::setFixedNow(at(kMonday.addDays(6), 23, 0));
        report(at(kMonday.addDays(6), 8, 15), home);
        QVERIFY(!engine()->getHomeSchoolReminderLogByImei(kImei));
        QVERIFY(alerts().isEmpty());
    }

    void positions_data()
    {
        QTest::addColumn<double>("deviation");
        QTest::addColumn<QPointF>("where");
        QTest::addColumn<int>("expected");
        const QPointF middle(kLat, kMiddleLon);
        // Measured rather than written as a number, so that the radius in the second row equals
        // the distance to the last bit. One metre more in the first row puts the middle within
        // reach of both places, and school wins the tie.
        const double toMiddle = QZ_GeoArea::distanceMeters(middle, QPointF(kLat, kMiddleLon + kStep));
        QTest::newRow("equal distances count as school") << toMiddle + 1 << middle << int(HomeSchoolReminderJudge::AtSchool);
        QTest::newRow("a distance equal to the radius is outside") << toMiddle << middle << int(HomeSchoolReminderJudge::Elsewhere);
        const QPointF nearHome(kLat + 0.0008, kMiddleLon - kStep); // about 89 m north of home
        const QPointF pastHome(kLat + 0.001, kMiddleLon - kStep);  // about 111 m
        // With 0.5 taken literally, 89 m would be outside; 89 m inside and 111 m outside pin the
        // replacement radius between them.
        QTest::newRow("a radius under 1 is 100 m: inside") << 0.5 << nearHome << int(HomeSchoolReminderJudge::AtHome);
        QTest::newRow("a radius under 1 is 100 m: outside") << 0.5 << pastHome << int(HomeSchoolReminderJudge::Elsewhere);
        QTest::newRow("no radius is 100 m") << 0.0 << nearHome << int(HomeSchoolReminderJudge::AtHome);
    }
    void positions()
    {
        QFETCH(double, deviation);
        QFETCH(QPointF, where);
        QFETCH(int, expected);
        engine()->updateHomeSchoolReminderConfig(config(deviation));
        QCOMPARE(engine()->getTrakerPostionStatusLocation(kImei, where.x(), where.y()), expected);
    }

    // The configured 08:00:59 loses its seconds and counts as 08:00:00, while the judged time
    // keeps its own: 08:00:30 is therefore already in school hours. Each limit belongs to the
    // period before it, so 16:30 is still 1 and 18:00 still 2. An unknown watch has no period, 4.
    void periodsCountMinutesOnly()
    {
        QVariantMap withSeconds = config();
        withSeconds.insert("reachSchoolTime", timeOfDay(8, 0, 59));
        engine()->updateHomeSchoolReminderConfig(withSeconds);
        QCOMPARE(engine()->getTracerTimePeriodStatusTime(kImei, at(kMonday, 8, 0)), 0);
        QCOMPARE(engine()->getTracerTimePeriodStatusTime(kImei, at(kMonday, 8, 0, 30)), 1);
        QCOMPARE(engine()->getTracerTimePeriodStatusTime(kImei, at(kMonday, 16, 30)), 1);
        QCOMPARE(engine()->getTracerTimePeriodStatusTime(kImei, at(kMonday, 18, 0)), 2);
        QCOMPARE(engine()->getTracerTimePeriodStatusTime(kImei, at(kMonday, 18, 1)), 3);
        QCOMPARE(engine()->getTracerTimePeriodStatusTime("no such watch", at(kMonday, 9, 0)), 4);
    }

    // A record without a position tells nothing of where the child is: no false "迟到".
    void aRecordWithoutAPositionIsSkipped()
    {
        // The first record has no "loc" at all, the second a latitude without a longitude. Read as
        // zeros, the first would be elsewhere during school hours, which the event table makes
        // type 1, late.
        engine()->trakerLocationUpdate({QVariantMap{{"imei", kImei}, {"time", at(kMonday, 8, 15).toString("yyMMddHHmmss")}},
                                        QVariantMap{{"imei", kImei}, {"loc", QVariantMap{{"lat", 22.5}}}}});
        QVERIFY(!engine()->getHomeSchoolReminderLogByImei(kImei));
        QVERIFY(alerts().isEmpty());
    }

    void theLogOfAWatchWithoutConfigurationIsRemovedOnRead()
    {
        report(at(kMonday, 8, 15), home);
        QCOMPARE(engine()->getDisplayLogByImei(kImei),
                 (QVariantList{QVariantMap{{"loginfo", "迟到"}, {"time", "2026-12-14 08:15"}}}));
        // Reading the display log is what deletes the stored one, so the preferences must be
        // checked after that read.
        engine()->removeLocalConfigDicByImei(kImei);
        QVERIFY(engine()->getDisplayLogByImei(kImei).isEmpty());
        QVERIFY(QZ_Preferences::standard().value("homeSchoolReminderLog").toList().isEmpty());
    }

    void yesterdaysLogIsDroppedOnANewDay()
    {
        report(at(kMonday, 8, 15), home);
        QZ_Clock::setFixedNow(at(kMonday.addDays(1), 23, 0));
        QVERIFY(!engine()->getHomeSchoolReminderLogByImei(kImei));
        // Monday's log held type 1; the list now has the 2 alone, so the new day starts a log of
        // its own.
        report(at(kMonday.addDays(1), 9, 0), school);
        QCOMPARE(types(), QList<int>{2});
    }
};

QZ_TEST_REGISTER(TstHomeSchoolReminderJudge)
#include "tst_homeschoolreminderjudge.moc"
