/*
 * Checks the judgements of QZ_HomeSchoolDecision without the engine: the period a time falls in,
 * the place a location record puts the child at, the event these two and the day's last code give,
 * and the text an event shows. The event table is compared, combination by combination, with a
 * second copy kept as short text rows, which expected() looks up through listed(). The period and
 * place tests start from configured() and change what they need. The period bounds are cached in
 * the configuration object, so the test that counts reads passes the same object throughout.
 */
#include "QZTest.h"
#include "QZ_HomeSchoolDecision.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolConfigModel.h"

#include <QGeoCoordinate>
#include <QTimeZone>

// The judgements behind the engine: the decision table against a transcription of its own,
// where the child is, and which part of the day it is.
class TstHomeSchoolDecision : public QObject {
    Q_OBJECT
    using D = QZ_HomeSchoolDecision;

    // The table as written down: period, positions (H home, E elsewhere, S school), last codes,
    // then the event "code.sub" and "+home" where the row carries the matched home.
    static QList<QStringList> transcription()
    {
        // The code field takes single numbers, commas and inclusive ranges: "3 S 0-3,7-9 10" means
        // that in period 3 at school event 10.0 follows last codes 0 to 3 and 7 to 9. Code 0
        // stands for no event yet that day. A combination without a row, such as last code 4 at
        // school in period 1, expects no event.
        const char *rows[] = {
            "0 H 0,2 1",          "0 E 0,1 2",         "0 S 0,1,2 4",      "1 HE 0,1,2 3",      "1 HE 4 5",
            "1 S 0-3 4",          "1 S 5 4.1",         "2 H 0-6 7+home",   "2 H 8 7.2+home",    "2 E 0-3,7 8",
            "2 E 4,5 6",          "2 S 0-3 10.6",      "2 S 5,6 4.6",      "2 S 7,8 10",        "3 H 0-3 9.6",
            "3 H 4-8 9",          "3 H 10 11",         "3 E 0-3 9.6",      "3 E 4-6 9.3",       "3 E 7,8 9",
            "3 E 10 11",          "3 S 0-3,7-9 10",    "3 S 4-6 10.4",     "3 S 11 10.5",       "4 H 0-12 14+home",
            "4 E 0-11 12",        "4 S 0-9,11,12 10.6", "5 H 0-13 14+home", "5 ES 0-12 13",
        };
        QList<QStringList> table;
        for (const char *row : rows)
            table << QString::fromLatin1(row).split(' ');
        return table;
    }
    static bool listed(const QString &codes, int last)
    {
        for (const QString &part : codes.split(',')) {
            // A single number splits into a list of one, so first and last are the same and the
            // range test becomes equality.
            const QStringList range = part.split('-');
            if (last >= range.first().toInt() && last <= range.last().toInt())
                return true;
        }
        return false;
    }
    static QString expected(int period, int position, int last)
    {
        // A position outside 1 to 3 becomes '?', which no row contains, and ends as "none".
        const QChar where = position == 1 ? 'H' : position == 2 ? 'E' : position == 3 ? 'S' : '?';
        for (const QStringList &row : transcription())
            if (row.at(0).toInt() == period && row.at(1).contains(where) && listed(row.at(2), last)) {
                QString event = row.at(3);
                // The suffix comes off before the dot is looked for, or ".0" would land behind it:
                // "7+home" becomes "7", then "7.0", then "7.0+home", the form the test builds from
                // the real event.
                const bool home = event.endsWith("+home");
                event.remove("+home");
                if (!event.contains('.'))
                    event += ".0";
                return event + (home ? "+home" : "");
            }
        return "none";
    }

    // Five bounds make six periods: 0 up to 08:00, 1 to 11:30, 2 to 14:00, 3 to 16:30, 4 to 18:00
    // and 5 for the evening. No noon period is set, as status 2 follows from the gap between
    // morning and afternoon. The deviation stays at the model's default.
    static QZ_NewHomeSchoolConfigModel configured()
    {
        QZ_NewHomeSchoolConfigModel config;
        config.schoolPostion = {{"latitude", 22.5431}, {"longitude", 114.0580}};
        HomeShoolTimeInfo &t = config.homeSchoolTimeInfo;
        t.morningInSchoolTime.startTime = "0800";
        t.morningInSchoolTime.endTime = "1130";
        t.afternoonInSchoolTime.startTime = "1400";
        t.afternoonInSchoolTime.endTime = "1630";
        t.lastReachHomeTime.startTime = "1800";
        return config;
    }
    // A point at that distance due north of the school.
    static QGeoCoordinate north(double meters) { return QGeoCoordinate(22.5431, 114.0580).atDistanceAndAzimuth(meters, 0); }
    static QVariantMap record(const QGeoCoordinate &at, const QVariantList &wifis = {})
    {
        QVariantMap loc{{"lat", at.latitude()}, {"lon", at.longitude()}};
        QVariantMap r{{"loc", loc}};
        if (!wifis.isEmpty())
            r.insert("wifis", wifis);
        return r;
    }

private slots:
    void tableAgainstTranscription()
    {
        // Passed in for every combination, so the comparison also proves that rows without "+home"
        // leave the event's info empty.
        const QVariantMap home{{"name", "家"}};
        const QDateTime at(QDate(2026, 12, 14), QTime(9, 0), QTimeZone::systemTimeZone());
        int fired = 0;
        // The loops run past the table: period 6 and last codes -1, 14 and 15 have no row, so
        // nothing may fire there.
        for (int period = 0; period <= 6; ++period)
            for (int position = 1; position <= 3; ++position)
                for (int last = -1; last <= 15; ++last) {
                    QZ_NewHomeSchoolConfigModel config;
                    // Code 0 is tested as an empty log, not as an event with code 0. The other
                    // codes are dated the same day as "at", because an older event would not
                    // count.
                    if (last != 0) {
                        HomeShoolEventInfo previous;
                        previous.eventCode = last;
                        previous.time = "20261214080000";
                        config.addEvent(previous);
                    }
                    const auto event = D::statusControlTable(config, position, period, at, home);
                    const QString got = event ? QStringLiteral("%1.%2%3").arg(event->eventCode).arg(event->eventSubCode)
                                                    .arg(event->info.isEmpty() ? "" : "+home")
                                              : QStringLiteral("none");
                    QVERIFY2(got == expected(period, position, last),
                             qPrintable(QStringLiteral("period %1 position %2 last %3: %4").arg(period).arg(position).arg(last).arg(got)));
                    if (event) {
                        QCOMPARE(event->time, QString("20261214090000"));
                        ++fired;
                    }
                }
        // The rows give an event in 151 of the 357 combinations (7 periods, 3 positions, 17 last
        // codes), so 100 is a loose floor.
        QVERIFY(fired > 100); // the table is not empty by accident
    }

    void lastCodeOfAnotherDayCountsAsNone()
    {
        QZ_NewHomeSchoolConfigModel config;
        HomeShoolEventInfo yesterday;
        yesterday.eventCode = 4;
        yesterday.time = "20261213080000";
        config.addEvent(yesterday);
        // With yesterday's 4 as the last code, period 1 at school has no row and nothing would
        // fire; counted as 0, the row "1 S 0-3 4" gives 4.
        const auto event = D::statusControlTable(config, D::AtSchool, 1,
                                                 QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone::systemTimeZone()), {});
        QVERIFY(event);
        QCOMPARE(event->eventCode, 4);
    }

    void periodStatus_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("status");
        // A bound still belongs to the period it closes: 08:00 sharp is 0, while 08:00:30 is
        // already 1.
        QTest::newRow("at the morning start") << QTime(8, 0) << 0;
        QTest::newRow("a minute later") << QTime(8, 1) << 1;
        QTest::newRow("at the morning end") << QTime(11, 30) << 1;
        QTest::newRow("noon") << QTime(12, 0) << 2;
        QTest::newRow("afternoon") << QTime(16, 30) << 3;
        QTest::newRow("before the latest home time") << QTime(17, 0) << 4;
        QTest::newRow("evening") << QTime(18, 1) << 5;
        QTest::newRow("seconds past the morning start") << QTime(8, 0, 30) << 1;
        // One millisecond past 11:30 is enough for noon, so the comparison must not cut the time
        // to minutes.
        QTest::newRow("the last millisecond before noon ends") << QTime(11, 30, 0, 1) << 2;
        QTest::newRow("midnight") << QTime(0, 0) << 0;
        QTest::newRow("just before the next day") << QTime(23, 59, 59, 999) << 5;
    }
    void periodStatus()
    {
        QFETCH(QTime, time);
        QFETCH(int, status);
        QCOMPARE(D::periodStatus(configured(), QDateTime(QDate(2026, 12, 14), time, QTimeZone::systemTimeZone())), status);
    }

    void unreadableBoundGivesNoPeriod_data()
    {
        // "2500" has the right length but no such hour, "08000" has a digit too many; both count
        // as unreadable, like the empty text.
        QTest::addColumn<QString>("bound");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "ab12";
        QTest::newRow("past midnight") << "2500";
        QTest::newRow("too long") << "08000";
    }
    void unreadableBoundGivesNoPeriod()
    {
        QFETCH(QString, bound);
        QZ_NewHomeSchoolConfigModel config = configured();
        // One spoiled bound takes the status away for the whole day, though 06:00 could be placed
        // by the morning start alone.
        config.homeSchoolTimeInfo.afternoonInSchoolTime.endTime = bound;
        // Early in the day too: never status 0 through a bound that does not read.
        QCOMPARE(D::periodStatus(config, QDateTime(QDate(2026, 12, 14), QTime(6, 0), QTimeZone::systemTimeZone())), D::kNoPeriod);
    }

    void timeGivenInAnotherZoneIsJudgedInThePhones()
    {
        const QDateTime local(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::systemTimeZone());
        // The same instant in UTC or at +05:30 is brought to the system zone first, so local 12:00
        // remains noon; judging the clock fields as given could pick another period. An invalid
        // time gives no period.
        QCOMPARE(D::periodStatus(configured(), local.toUTC()), 2);
        QCOMPARE(D::periodStatus(configured(), local.toTimeZone(QTimeZone(5 * 3600 + 1800))), 2);
        QCOMPARE(D::periodStatus(configured(), QDateTime()), D::kNoPeriod);
    }

    // A flood of reports is judged against bounds read once; a changed bound is read again.
    void boundsAreReadOncePerConfiguration()
    {
        QZ_NewHomeSchoolConfigModel config = configured();
        const QDate day(2026, 12, 14);
        // 206 calls across the day, one for every seventh minute, must cost a single read.
        for (int minute = 0; minute < 24 * 60; minute += 7)
            D::periodStatus(config, QDateTime(day, QTime(minute / 60, minute % 60), QTimeZone::systemTimeZone()));
        QCOMPARE(config.periodBounds.reads(), 1);
        // 18:30 lies between the old bound and the new one, so a stale cache would give 5 instead
        // of 4. The two calls together add one read.
        config.homeSchoolTimeInfo.lastReachHomeTime.startTime = "1900";
        QCOMPARE(D::periodStatus(config, QDateTime(day, QTime(18, 30), QTimeZone::systemTimeZone())), 4);
        QCOMPARE(D::periodStatus(config, QDateTime(day, QTime(19, 1), QTimeZone::systemTimeZone())), 5);
        QCOMPARE(config.periodBounds.reads(), 2);
        // An unreadable bound counts as a change as well: it is read once more and must displace
        // the good bounds still cached.
        config.homeSchoolTimeInfo.morningInSchoolTime.endTime = "11h3";
        QCOMPARE(D::periodStatus(config, QDateTime(day, QTime(9, 0), QTimeZone::systemTimeZone())), D::kNoPeriod);
        QCOMPARE(config.periodBounds.reads(), 3);
    }

    void position_data()
    {
        QTest::addColumn<double>("fromHome");
        QTest::addColumn<double>("fromSchool");
        QTest::addColumn<int>("status");
        // With both places in reach the nearer one wins, and a tie goes to the school. These rows
        // place the default radius at 150 m or more and below 250 m.
        QTest::newRow("150 m from home, 180 m from school: home") << 150.0 << 180.0 << 1;
        QTest::newRow("150 m from both: school") << 150.0 << 150.0 << 3;
        QTest::newRow("250 m from both: elsewhere") << 250.0 << 250.0 << 2;
        QTest::newRow("school only") << 400.0 << 100.0 << 3;
        QTest::newRow("home only") << 100.0 << 400.0 << 1;
    }
    void position()
    {
        QFETCH(double, fromHome);
        QFETCH(double, fromSchool);
        QFETCH(int, status);
        // The child due north of the school; the home on the circle of its distance around the child.
        const QGeoCoordinate child = north(fromSchool);
        // Equal distances exactly: the home on the school's own spot.
        const QGeoCoordinate home = fromHome == fromSchool ? QGeoCoordinate(22.5431, 114.0580) : child.atDistanceAndAzimuth(fromHome, 90);
        QZ_NewHomeSchoolConfigModel config = configured();
        config.homePostionArray = {{{"name", "家"}, {"latitude", home.latitude()}, {"longitude", home.longitude()}}};
        const D::PositionResult result = D::positionStatus(config, record(child));
        QCOMPARE(result.status, status);
        // The matched home is filled in for status 1 and empty otherwise, so it has to be checked
        // before use.
        QCOMPARE(result.home.has_value(), status == 1);
    }

    void wifiMatch_data()
    {
        QTest::addColumn<QString>("homeMac");
        QTest::addColumn<QString>("seenMac");
        QTest::addColumn<int>("status");
        // The home's MAC is matched in lower case without colons, and the seen one has to arrive
        // in that form: the next row, with colons, finds no home.
        QTest::newRow("capitals with colons match lower case without") << "A4:5E:60:C1:22:07" << "a45e60c12207" << 1;
        QTest::newRow("but not lower case with colons") << "A4:5E:60:C1:22:07" << "a4:5e:60:c1:22:07" << 2;
        // Two empty texts would be equal, so a home without a MAC has to be kept out of the
        // comparison.
        QTest::newRow("a home without MAC never matches") << "" << "" << 2;
    }
    void wifiMatch()
    {
        QFETCH(QString, homeMac);
        QFETCH(QString, seenMac);
        QFETCH(int, status);
        QZ_NewHomeSchoolConfigModel config = configured();
        // The child stands 1000 m from the school and 4000 m from this home, out of reach of both,
        // so status 1 can come from the MAC alone.
        const QGeoCoordinate far = north(5000);
        config.homePostionArray = {{{"name", "家"}, {"mac", homeMac}, {"latitude", far.latitude()}, {"longitude", far.longitude()}}};
        QCOMPARE(D::positionStatus(config, record(north(1000), {QVariantMap{{"mac", seenMac}}})).status, status);
    }

    void firstOfEqualHomesStays()
    {
        QZ_NewHomeSchoolConfigModel config = configured();
        // Both homes share one spot 100 m from the child. A later home must be strictly nearer to
        // replace an earlier one, so list order settles the tie.
        const QGeoCoordinate child = north(1000);
        const QGeoCoordinate home = child.atDistanceAndAzimuth(100, 90);
        config.homePostionArray = {{{"name", "first"}, {"latitude", home.latitude()}, {"longitude", home.longitude()}},
                                   {{"name", "second"}, {"latitude", home.latitude()}, {"longitude", home.longitude()}}};
        const D::PositionResult result = D::positionStatus(config, record(child));
        QCOMPARE(result.home->value("name").toString(), QString("first"));
    }

    void reminderTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sub");
        QTest::addColumn<bool>("noon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("home");
        // Texts that speak of noon (7, 9.3, 10) need the noon switch, while 4 and 13 show without
        // it. Events 4.1 and 5 have no text even with the switch on.
        QTest::newRow("3") << 3 << 0 << true << "早上仍未到校，请您关注" << "家";
        QTest::newRow("4") << 4 << 0 << false << "早上已到达学校" << "家";
        QTest::newRow("4.1 has none") << 4 << 1 << true << "" << "家";
        QTest::newRow("7 with the home's name") << 7 << 0 << true << "中午已到达家" << "家";
        QTest::newRow("7 noon off") << 7 << 0 << false << "" << "家";
        QTest::newRow("9.3") << 9 << 3 << true << "中午没有回家并且下午仍未到校，请您关注" << "家";
        QTest::newRow("10.4") << 10 << 4 << true << "中午没有回家并且下午已到达学校" << "家";
        QTest::newRow("10 noon off") << 10 << 0 << false << "" << "家";
        QTest::newRow("13") << 13 << 0 << false << "晚上仍未到家，请您关注" << "家";
        QTest::newRow("14") << 14 << 0 << true << "晚上已到达奶奶家" << "奶奶家";
        // Without a name in the event's info the text falls back to the plain word for home, the
        // same result as for a home named just that.
        QTest::newRow("14 of the server's log, no home named") << 14 << 0 << true << "晚上已到达家" << "";
        QTest::newRow("7 of the server's log, no home named") << 7 << 0 << true << "中午已到达家" << "";
        QTest::newRow("5 has none") << 5 << 0 << true << "" << "家";
    }
    void reminderTexts()
    {
        QFETCH(int, code);
        QFETCH(int, sub);
        QFETCH(bool, noon);
        QFETCH(QString, text);
        QFETCH(QString, home);
        QZ_NewHomeSchoolConfigModel config;
        config.noonReminderSwitch = noon;
        HomeShoolEventInfo event;
        event.eventCode = code;
        event.eventSubCode = sub;
        if (!home.isEmpty())
            event.info = {{"name", home}};
        QCOMPARE(D::remindInfo(event, config), text);
    }

    // English names a home of its own as a place, and says "home" for the plain one.
    void arrivalTextsInEnglish_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("text");
        QTest::newRow("evening, a named home") << 14 << "奶奶家" << "Arrived at 奶奶家 this evening";
        QTest::newRow("evening, no home named") << 14 << "" << "Arrived home this evening";
        // This name is the plain word itself, so English treats it like a missing name and does
        // not say "at".
        QTest::newRow("evening, the home named plain home") << 14 << "家" << "Arrived home this evening";
        QTest::newRow("noon, a named home") << 7 << "奶奶家" << "Arrived at 奶奶家 at noon";
        QTest::newRow("noon, no home named") << 7 << "" << "Arrived home at noon";
    }
    void arrivalTextsInEnglish()
    {
        QFETCH(int, code);
        QFETCH(QString, home);
        QZ_NewHomeSchoolConfigModel config;
        config.noonReminderSwitch = true;
        HomeShoolEventInfo event;
        event.eventCode = code;
        if (!home.isEmpty())
            event.info = {{"name", home}};
        QVERIFY(QZ_Localizable::useLanguage(QStringLiteral("en")));
        const QString text = D::remindInfo(event, config);
        // Switched back before the comparison: QTEST leaves the function on a failure, and later
        // tests would then see English texts.
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QTEST(text, "text");
    }
};

QZ_TEST_REGISTER(TstHomeSchoolDecision)
#include "tst_homeschooldecision.moc"
