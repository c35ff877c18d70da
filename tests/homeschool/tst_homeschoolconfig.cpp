/*
 * Feeds a configuration model with server items, hand-made values and its own stored form, then
 * compares the fields that come out. netConfigDataToModel picks a winner where records compete,
 * queues losers for deletion and takes the switches from the noon period; other tests cover the
 * time-ordered event log, edits by id and the round trip through storage. The tests build their
 * own models and share just the QZ_Clock, which cleanup resets. Two static helpers, the day mask
 * and the safe reading of a map value, are checked by data rows.
 */
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_NewHomeSchoolConfigModel.h"

#include <QJsonDocument>

// The configuration record: the server's item, the stored form and the event list.
class TstHomeSchoolConfig : public QObject {
    Q_OBJECT
    using Model = QZ_NewHomeSchoolConfigModel;

    // Malformed text gives an empty map, not a failure, because fromJson then returns a null
    // document.
    static QVariantMap json(const char *text) { return QJsonDocument::fromJson(text).object().toVariantMap(); }
    static HomeShoolEventInfo event(const QString &time, int code)
    {
        HomeShoolEventInfo e;
        e.time = time;
        e.eventCode = code;
        return e;
    }

private slots:
    // Qt Test runs this after a failed test too, so the time fixed in pruningKeepsSevenDays cannot
    // leak into the next one.
    void cleanup() { QZ_Clock::reset(); }

    // Two type 2 records compete for the single school slot. The later lastUpdateTime wins
    // wherever it stands in the list, and the loser's id goes to the pending deletes. On a tie the
    // record read last takes the slot.
    void schoolContest_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("school");
        QTest::addColumn<QStringList>("pendingIds");
        QTest::newRow("later time wins, first in list") << QByteArray(R"({"locationInfos":[
            {"id":1,"type":2,"lastUpdateTime":"20261214090000"},{"id":2,"type":2,"lastUpdateTime":"20261214080000"}]})")
                                                         << "1" << QStringList{"2"};
        QTest::newRow("later time wins, second in list") << QByteArray(R"({"locationInfos":[
            {"id":1,"type":2,"lastUpdateTime":"20261214080000"},{"id":2,"type":2,"lastUpdateTime":"20261214090000"}]})")
                                                          << "2" << QStringList{"1"};
        QTest::newRow("equal times: the later record") << QByteArray(R"({"locationInfos":[
            {"id":1,"type":2,"lastUpdateTime":"20261214080000"},{"id":2,"type":2,"lastUpdateTime":"20261214080000"}]})")
                                                        << "2" << QStringList{"1"};
        // Record 2 displaces record 1 as before, but a record without a time is not queued for
        // deletion, so the pending list stays empty.
        QTest::newRow("a holder without time gives way silently") << QByteArray(R"({"locationInfos":[
            {"id":1,"type":2},{"id":2,"type":2,"lastUpdateTime":"20261214080000"}]})")
                                                                   << "2" << QStringList{};
        // Type 1 is a home and 2 the school; 9 is neither, so id 7 is queued although nothing
        // competed with it.
        QTest::newRow("unknown type is a pending delete") << QByteArray(R"({"locationInfos":[
            {"id":1,"type":2},{"id":7,"type":9}]})") << "1" << QStringList{"7"};
    }
    void schoolContest()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, school);
        QFETCH(QStringList, pendingIds);
        Model config;
        config.netConfigDataToModel(QJsonDocument::fromJson(item).object().toVariantMap());
        QCOMPARE(Model::safeGetDicStr(config.schoolPostion, "id"), school);
        QStringList pending;
        for (const QVariantMap &place : config.getAllInvalidPostionInfo())
            pending << Model::safeGetDicStr(place, "id");
        QCOMPARE(pending, pendingIds);
        // Fetching the pending places also empties the list, so a second fetch would not hand out
        // the same ids again.
        QVERIFY(config.invalidNetPostionArray.isEmpty());
    }

    void periodsCarrySwitchesAndLosersArePending()
    {
        // Periods 11 and 12 both claim type 1; the update times "2" and "1" make 11 the winner and
        // 12 the pending delete. The main switch, the mask and the noon switch come from the type
        // 4 period, the deviation from the school's record.
        Model config;
        config.deviation = 150;
        config.netConfigDataToModel(json(R"({"locationInfos":[{"id":3,"type":1,"name":"家"},{"id":4,"type":2,"deviation":"300"}],
            "locationTimes":[
              {"id":11,"type":1,"startTime":"0800","endTime":"1130","lastUpdateTime":"2"},
              {"id":12,"type":1,"startTime":"0700","endTime":"1100","lastUpdateTime":"1"},
              {"id":14,"type":4,"startTime":"1130","endTime":"1400","weekType":"0111110","enabled":"1","eachEnabled":"0"},
              {"id":15,"type":"5"}]})"));
        QCOMPARE(config.homeSchoolTimeInfo.morningInSchoolTime.timeId, QString("11"));
        QCOMPARE(config.homeSchoolTimeInfo.morningInSchoolTime.startTime, QString("0800"));
        QCOMPARE(config.invalidNetTimeArray.size(), 1);
        QCOMPARE(Model::safeGetDicStr(config.invalidNetTimeArray.first(), "id"), QString("12"));
        QVERIFY(config.onOroff);
        QCOMPARE(config.weekType, QString("0111110"));
        QVERIFY(!config.noonReminderSwitch);
        QCOMPARE(config.deviation, 300.0);
        QCOMPARE(config.homePostionArray.size(), 1);
        QVERIFY(config.homeSchoolTimeInfo.afternoonInSchoolTime == PeriodInfo());
    }

    void noNoonPeriodLeavesEverythingOff()
    {
        Model config;
        // Set beforehand so that a reset shows: without a type 4 period the switches and the mask
        // are cleared, not kept from the previous configuration, while the deviation survives a
        // school that names none.
        config.onOroff = true;
        config.weekType = "1111111";
        config.deviation = 120;
        config.netConfigDataToModel(json(R"({"locationInfos":[{"id":4,"type":2}],"locationTimes":[{"id":11,"type":1}]})"));
        QVERIFY(!config.onOroff);
        QVERIFY(config.weekType.isEmpty());
        QVERIFY(!config.noonReminderSwitch);
        QCOMPARE(config.deviation, 120.0); // no "deviation" on the school
    }

    void eventsInsertedByTime()
    {
        Model config;
        HomeShoolEventInfo first = event("20261214080000", 4);
        first.content = "first";
        HomeShoolEventInfo second = event("20261214080000", 4);
        second.content = "second";
        config.addEventByTime(first);
        config.addEventByTime(event("20261214070000", 1));
        config.addEventByTime(second);
        config.addEventByTime(event("", 9)); // no time: ignored
        // Four additions, three entries. An event goes in front of those with the same time: 07:00
        // lands at 0, then "second" takes index 1 and pushes "first" to 2.
        QCOMPARE(config.eventArray.size(), 3);
        QCOMPARE(config.eventArray.at(0).time, QString("20261214070000"));
        QCOMPARE(config.eventArray.at(1).content, QString("second"));
        QCOMPARE(config.eventArray.at(2).content, QString("first"));
    }

    void serverLogsReplaceEventsOnlyWhenNonEmpty()
    {
        Model config;
        config.addEvent(event("20261214070000", 1));
        // An empty server log must not wipe what is already recorded; a non-empty one replaces the
        // list outright, so the 07:00 event is gone afterwards.
        config.netConfigDataToModel(json(R"({"alertLogs":[]})"));
        QCOMPARE(config.eventArray.size(), 1);
        // Out of order, and with codes as text and as numbers: the result has to be sorted by
        // time, with 08:30 first, and both codes read as integers.
        config.netConfigDataToModel(json(R"({"alertLogs":[
            {"tldTime":"20261214090000","alertMsgCode":"5","alertMsgSubcode":0,"content":7},
            {"tldTime":"20261214083000","alertMsgCode":4,"alertMsgSubcode":"0","content":"早上已到达学校"}]})"));
        QCOMPARE(config.eventArray.size(), 2);
        QCOMPARE(config.eventArray.at(0).eventCode, 4);
        QCOMPARE(config.eventArray.at(0).content, QString("早上已到达学校"));
        QCOMPARE(config.eventArray.at(1).eventCode, 5);
        QVERIFY(config.eventArray.at(1).content.isEmpty()); // a number is no content
    }

    void pruningKeepsSevenDays()
    {
        // Seven days back from the 10th is the 3rd, counted from midnight: 23:59:59 on the 2nd
        // goes, while 00:00:00 on the 3rd stays, though it is more than 168 hours old at 09:30.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        Model config;
        config.addEvent(event("20261202235959", 1));
        config.addEvent(event("20261203000000", 2));
        // This text and the one with month 13 give no date. Such events are kept, since their age
        // cannot be told.
        config.addEvent(event("2026", 3));
        config.addEvent(event("20261310000000", 4)); // no date
        // The result says whether something was removed, so a second call on the pruned list gives
        // false.
        QVERIFY(config.checkTheEventArray());
        QCOMPARE(config.eventArray.size(), 3);
        QCOMPARE(config.eventArray.first().time, QString("20261203000000"));
        QVERIFY(!config.checkTheEventArray());
    }

    void lastEventOfTheDay()
    {
        Model config;
        // The search goes by the first eight characters, yyyyMMdd: 23:59 finds the 08:00 event of
        // that day. A shorter text finds nothing, even where it is a prefix of the stored time.
        QVERIFY(!config.getLastEvent("20261214"));
        config.addEvent(event("20261214080000", 4));
        QCOMPARE(config.getLastEvent("20261214235900")->eventCode, 4);
        QVERIFY(!config.getLastEvent("20261215"));
        QVERIFY(!config.getLastEvent("2026121"));
        config.clrEventbyDay("20261214120000");
        QVERIFY(config.eventArray.isEmpty());
    }

    void deletingTheNoonPeriodSwitchesOff()
    {
        // The noon period carries the main switch and the mask, so deleting it must reset both;
        // deleting the morning period leaves the switch on.
        Model config;
        config.onOroff = true;
        config.weekType = "0111110";
        config.homeSchoolTimeInfo.noonRestTime.timeId = "14";
        config.homeSchoolTimeInfo.morningInSchoolTime.timeId = "11";
        config.delTimePeriodByID("11");
        QVERIFY(config.onOroff);
        QVERIFY(config.homeSchoolTimeInfo.morningInSchoolTime == PeriodInfo());
        config.delTimePeriodByID("14");
        QVERIFY(!config.onOroff);
        QVERIFY(config.weekType.isEmpty());
        QVERIFY(config.homeSchoolTimeInfo.noonRestTime == PeriodInfo());
    }

    void placesByIdKeepTheirOrder()
    {
        Model config;
        // Ids mix numbers and text on purpose: the update with "1" has to find the home stored
        // under the number 1 and replace it where it stands.
        config.addHomePostion({{"id", 1}, {"name", "a"}});
        config.addHomePostion({{"id", "2"}, {"name", "b"}});
        config.updateHomePostion({{"id", "1"}, {"name", "a2"}});
        QCOMPARE(config.homePostionArray.first().value("name").toString(), QString("a2"));
        config.updateHomePostion({{"id", "9"}, {"name", "none"}});
        QCOMPARE(config.homePostionArray.size(), 2);
        config.setShoolPostionDic({{"id", 5}});
        // One delete serves both kinds of place: "5" empties the school, "2" takes a home out of
        // the list.
        config.delPostionByID("5");
        QVERIFY(config.schoolPostion.isEmpty());
        config.delPostionByID("2");
        QCOMPARE(config.homePostionArray.size(), 1);
    }

    void storedFormRoundTrip()
    {
        Model config;
        config.wearID = "5001";
        config.imei = "860000000000011";
        config.deviation = 250;
        config.onOroff = true;
        config.noonReminderSwitch = false;
        config.homePostionArray = {{{"id", 3}, {"name", "家"}, {"mac", "A4:5E"}}};
        config.schoolPostion = {{"id", 4}, {"name", "福田小学"}};
        // The mask is set on the noon period while the model's own weekType stays empty, which
        // prepares the one difference between the two stored maps.
        config.homeSchoolTimeInfo.noonRestTime.weekType = "0111110";
        config.homeSchoolTimeInfo.morningInSchoolTime.startTime = "0800";
        HomeShoolEventInfo arrived = event("20261214080000", 7);
        arrived.info = {{"name", "家"}};
        config.addEvent(arrived);
        const QVariantMap stored = config.modelDataToStoreData();
        QCOMPARE(stored.size(), 10);
        Model back = Model::storeDataToModelData(stored);
        QCOMPARE(back.weekType, QString("0111110")); // the noon period's mask when the stored one is empty
        QVariantMap again = back.modelDataToStoreData();
        // Reading back filled weekType from the noon period, so it is blanked again before the
        // maps are compared as a whole.
        again.insert("weekType", "");
        QCOMPARE(again, stored);
        QCOMPARE(back.eventArray.first().info.value("name").toString(), QString("家"));
    }

    // The mask has one character per day, Sunday first: Monday is index 1, Saturday 6.
    void dayMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("on");
        QTest::newRow("weekdays: Monday") << "0111110" << QDate(2026, 12, 14) << true;
        QTest::newRow("weekdays: Friday") << "0111110" << QDate(2026, 12, 18) << true;
        QTest::newRow("weekdays: Saturday") << "0111110" << QDate(2026, 12, 19) << false;
        QTest::newRow("weekdays: Sunday") << "0111110" << QDate(2026, 12, 20) << false;
        QTest::newRow("Sunday first") << "1000000" << QDate(2026, 12, 20) << true;
        QTest::newRow("empty mask") << "" << QDate(2026, 12, 14) << false;
        // A Wednesday, index 3, lies past the end of a two-character mask and counts as off.
        QTest::newRow("short mask") << "01" << QDate(2026, 12, 16) << false;
    }
    void dayMask()
    {
        QFETCH(QString, mask);
        QFETCH(QDate, date);
        QFETCH(bool, on);
        QCOMPARE(Model::isDayOn(mask, date), on);
    }

    // The flag separates "nothing there" from "not convertible", which both give an empty text:
    // null and an absent key are readable, a list or a map is not.
    void safeText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::newRow("text") << QVariant("abc") << "abc" << true;
        QTest::newRow("whole number") << QVariant(5001.0) << "5001" << true;
        QTest::newRow("integer") << QVariant(qint64(12)) << "12" << true;
        QTest::newRow("fraction") << QVariant(1.5) << "1.5" << true;
        // Too large for a 64-bit integer, so the value must keep its floating form and not go
        // through an integer conversion.
        QTest::newRow("beyond any integer") << QVariant(1e300) << "1e+300" << true;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "" << true;
        QTest::newRow("absent") << QVariant() << "" << true;
        QTest::newRow("list") << QVariant(QVariantList{1}) << "" << false;
        QTest::newRow("record") << QVariant(QVariantMap{{"a", 1}}) << "" << false;
    }
    void safeText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QVariantMap record;
        if (value.isValid())
            record.insert("key", value);
        // Starts as true, so the list and map rows pass only if the function itself writes false.
        bool ok = true;
        QCOMPARE(Model::safeGetDicStr(record, "key", &ok), text);
        QCOMPARE(ok, readable);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so moc's output has to be included below it.
QZ_TEST_REGISTER(TstHomeSchoolConfig)
#include "tst_homeschoolconfig.moc"
