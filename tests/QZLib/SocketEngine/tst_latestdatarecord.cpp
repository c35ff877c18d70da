/*
 * Feeds watch reports, written as JSON, to the functions of QZ_LatestDataRecord and compares what
 * comes out. storedRecord turns a report into the record that is cached, statusSettings reads
 * switches from fixed positions of the status text, and recordSettings collects settings from the
 * report's top-level keys into groups. Both sides of a comparison go through canonical(), so key
 * order and number type do not matter. Where the order of entries does matter, it is compared
 * separately.
 */
#include "QZTest.h"
#include "QZ_LatestDataRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Text that does not parse gives an empty map, not an error, which is why storedRecord() first
// checks that its input is not empty.
QVariantMap object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// Compact JSON with sorted keys: a number compares the same whether it came as an int or a double.
QString canonical(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

QString canonical(const QByteArray &json)
{
    return canonical(object(json));
}

// Turns a list of key/value entries into one map. The order is lost and a repeated key keeps its
// last value, so tests that care about either must look at the list itself.
QVariantMap asMap(const QVariantList &entries)
{
    QVariantMap map;
    for (const QVariant &entry : entries)
        map.insert(entry.toMap().value("key").toString(), entry.toMap().value("value"));
    return map;
}
} // namespace

// Watch reports as the server sends them, one per row, against the records the caches keep.
class TstLatestDataRecord : public QObject {
    Q_OBJECT

private slots:
    void storedRecord_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("stored");

        // The fix is renamed and spread out: i becomes time, id tag, t locType, o lon and u lat,
        // while wt, time and signal move to the top level. Each WiFi entry keeps its short keys
        // and gains mac and ssid. Power 85 comes from characters 12 to 14 of the status, counted
        // from 0, and the empty hit leaves no trace.
        QTest::newRow("full report")
            << QByteArray(R"({"imei":"860000000000011","st":"000000000000085110510111",
                 "lct":{"wt":1,"i":"20261213083000","id":3,"t":0,"o":114.057865,"u":22.543096,"radius":25,
                        "address":"福中三路","signal":4,"wifi":[{"m":"aa:bb:cc:dd:ee:ff","i":"home","s":-51}]},
                 "act":{"ss":3120},"hit":""})")
            << QByteArray(R"({"imei":"860000000000011","wt":1,"time":"20261213083000",
                 "loc":{"tag":3,"locType":0,"lon":114.057865,"lat":22.543096,"radius":25,"address":"福中三路"},
                 "wifis":[{"m":"aa:bb:cc:dd:ee:ff","i":"home","s":-51,"mac":"aa:bb:cc:dd:ee:ff","ssid":"home"}],
                 "power":85,"signal":4,"step":3120})");
        QTest::newRow("numeric imei becomes its decimal text")
            << QByteArray(R"({"imei":860000000000011,"lct":{"t":0,"u":1.5,"o":2.5,"radius":10}})")
            << QByteArray(R"({"imei":"860000000000011","loc":{"locType":0,"lat":1.5,"lon":2.5,"radius":10}})");
        // A missing radius is filled in according to the fix type: 200 for type 2, 100 for type 1
        // and 30 when there is no type, as this row and the next two show.
        QTest::newRow("WiFi fix without radius: 200 m")
            << QByteArray(R"({"imei":"1","lct":{"t":2,"u":1,"o":2}})")
            << QByteArray(R"({"imei":"1","loc":{"locType":2,"lat":1,"lon":2,"radius":200}})");
        QTest::newRow("base-station fix without radius: 100 m")
            << QByteArray(R"({"imei":"1","lct":{"t":1,"u":1,"o":2}})")
            << QByteArray(R"({"imei":"1","loc":{"locType":1,"lat":1,"lon":2,"radius":100}})");
        QTest::newRow("no type and no radius: 30 m")
            << QByteArray(R"({"imei":"1","lct":{"u":1,"o":2}})")
            << QByteArray(R"({"imei":"1","loc":{"lat":1,"lon":2,"radius":30}})");
        QTest::newRow("null radius counts as missing")
            << QByteArray(R"({"imei":"1","lct":{"t":2,"radius":null}})")
            << QByteArray(R"({"imei":"1","loc":{"locType":2,"radius":200}})");
        // An id of 0 gives no tag at all, and an act without ss gives no step.
        QTest::newRow("tag 0 is no tag, text tag counts by its value")
            << QByteArray(R"({"imei":"1","lct":{"id":0,"u":1,"o":2,"radius":5},"act":{}})")
            << QByteArray(R"({"imei":"1","loc":{"lat":1,"lon":2,"radius":5}})");
        QTest::newRow("text tag of value 7 is kept as sent")
            << QByteArray(R"({"imei":"1","lct":{"id":"7","radius":5}})")
            << QByteArray(R"({"imei":"1","loc":{"tag":"7","radius":5}})");
        QTest::newRow("address holding & and quotes is kept")
            << QByteArray("{\"imei\":\"1\",\"lct\":{\"radius\":5,\"address\":\"A&B \\\"C\\\" ../x\"}}")
            << QByteArray("{\"imei\":\"1\",\"loc\":{\"radius\":5,\"address\":\"A&B \\\"C\\\" ../x\"}}");
        // With nothing in lct there is no loc either, so the default radius is not filled in on
        // its own. The digits 009 give power 9, and the last character is not part of them.
        QTest::newRow("empty fix gives no position")
            << QByteArray(R"({"imei":"1","lct":{},"st":"0000000000000091"})")
            << QByteArray(R"({"imei":"1","power":9})");
        // The digits 085 are all present, yet the battery is read only once a 16th character
        // follows them.
        QTest::newRow("status of 15 characters carries no battery")
            << QByteArray(R"({"imei":"1","st":"000000000000085"})") << QByteArray(R"({"imei":"1"})");
        // A step count of 0 is a real value and is stored, unlike the id of 0 above.
        QTest::newRow("null signal is left out, steps kept")
            << QByteArray(R"({"imei":"1","lct":{"radius":5,"signal":null},"act":{"ss":0}})")
            << QByteArray(R"({"imei":"1","loc":{"radius":5},"step":0})");
        QTest::newRow("no imei") << QByteArray(R"({"act":{"ss":4}})") << QByteArray(R"({"step":4})");
    }

    void storedRecord()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, stored);
        // Catches a typing error in a row's JSON, which would otherwise be tested as an empty
        // report.
        QVERIFY(!object(wire).isEmpty());
        QCOMPARE(canonical(QZ_LatestDataRecord::storedRecord(object(wire))), canonical(stored));
    }

    // The status may end early, and the rows step through its lengths: a setting is given only
    // when at least one more character follows it. The locating switch at position 15 thus needs
    // 17 characters, and the interval at 16 and 17 needs 19. The literals are split to show the
    // single fields.
    void statusSettings_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("order");

        const QStringList all{"locSwh", "locInterval", "cillSwh", "cillLevel", "beltSwh", "beltStatus", "blueSwh"};
        QTest::newRow("15 characters: nothing") << QString("000000000000085") << QByteArray("{}") << QStringList{};
        QTest::newRow("16 characters: battery only") << QString("0000000000000851") << QByteArray("{}") << QStringList{};
        QTest::newRow("17 characters: locating switch")
            << QString("00000000000008511") << QByteArray(R"({"locSwh":true})") << QStringList{"locSwh"};
        QTest::newRow("19 characters: interval")
            << QString("0000000000000850" "05" "0") << QByteArray(R"({"locSwh":false,"locInterval":5})")
            << QStringList{"locSwh", "locInterval"};
        // At 24 characters blueSwh is still missing; the next row has 25 and gets it. beltStatus
        // runs against the switches: position 22 holds 0 here for true and 1 in the next row for
        // false.
        QTest::newRow("24 characters: worn watch")
            << QString("000000000000085" "1" "10" "1" "3" "0" "1" "0" "0")
            << QByteArray(R"({"locSwh":true,"locInterval":10,"cillSwh":true,"cillLevel":3,"beltSwh":true,"beltStatus":true})")
            << all.mid(0, 6);
        QTest::newRow("25 characters: taken off, Bluetooth on")
            << QString("000000000000085" "Y" "30" "n" "2" "0" "t" "1" "T" "0")
            << QByteArray(R"({"locSwh":true,"locInterval":30,"cillSwh":false,"cillLevel":2,"beltSwh":true,"beltStatus":false,"blueSwh":true})")
            << all;
        // The level is held within 1 to 4: 7 comes out as 4, while 0 and a character that is no
        // digit come out as 1.
        QTest::newRow("collision level 7 is kept at 4")
            << QString("000000000000085" "0" "00" "1" "7" "0") << QByteArray(R"({"locSwh":false,"locInterval":0,"cillSwh":true,"cillLevel":4})")
            << all.mid(0, 4);
        QTest::newRow("collision level 0 is raised to 1")
            << QString("000000000000085" "0" "00" "1" "0" "0") << QByteArray(R"({"locSwh":false,"locInterval":0,"cillSwh":true,"cillLevel":1})")
            << all.mid(0, 4);
        QTest::newRow("collision level that is no digit becomes 1")
            << QString("000000000000085" "0" "00" "1" "x" "0") << QByteArray(R"({"locSwh":false,"locInterval":0,"cillSwh":true,"cillLevel":1})")
            << all.mid(0, 4);
    }

    void statusSettings()
    {
        QFETCH(QString, status);
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, order);
        const QVariantList entries = QZ_LatestDataRecord::statusSettings(status);
        // The map comparison checks keys and values only; the loop below collects the keys to
        // check their order.
        QCOMPARE(canonical(asMap(entries)), canonical(settings));
        QStringList keys;
        for (const QVariant &entry : entries)
            keys << entry.toMap().value("key").toString();
        QCOMPARE(keys, order);
    }

    // Digits 1 to 9 and the letters Y and T in either case mean on. Other characters tried here,
    // among them the space and the minus, mean off.
    void switchCharacters()
    {
        for (const QChar c : QStringLiteral("123456789YyTt"))
            QVERIFY2(QZ_LatestDataRecord::switchOn(c), qPrintable(QString(c)));
        for (const QChar c : QStringLiteral("0NnFf -x"))
            QVERIFY2(!QZ_LatestDataRecord::switchOn(c), qPrintable(QString(c)));
    }

    void batteryReadsThreeDigits_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("battery");
        QTest::newRow("full") << QString("0000000000001000") << 100;
        QTest::newRow("leading zeros") << QString("0000000000000090") << 9;
        QTest::newRow("no digits") << QString("000000000000abc0") << 0;
    }

    void batteryReadsThreeDigits()
    {
        QFETCH(QString, status);
        QFETCH(int, battery);
        // The result is optional, so the expected number is wrapped: in the row without digits a
        // battery of 0 must be present, which differs from having no battery.
        QCOMPARE(QZ_LatestDataRecord::batteryOf(status), std::optional<int>(battery));
    }

    void recordSettingsGroups()
    {
        const QVariantMap wire = object(R"({"imei":"1","connect_mode":2,"ring_mode":null,"sms_location":"1",
            "auto_type":"3","auto_time":15,"hourTime24":0,"enable_fn_wl":true})");
        // ring_mode is null and drops out of the first group. sms_location changes its name but
        // stays text, while auto_type turns from "3" into a number and hourTime24 from 0 into
        // false.
        const QList<QVariantList> groups = QZ_LatestDataRecord::recordSettings(wire);
        QCOMPARE(groups.size(), 4);
        QCOMPARE(canonical(asMap(groups.at(0))), canonical(R"({"connect_mode":2})"));
        QCOMPARE(canonical(asMap(groups.at(1))), canonical(R"({"smsSwh":"1"})"));
        QCOMPARE(canonical(asMap(groups.at(2))), canonical(R"({"paType":3,"paTime":15,"hourTime24":false})"));
        QCOMPARE(canonical(asMap(groups.at(3))), canonical(R"({"enable_fn_wl":true})"));

        // Groups without entries are left out, so the clock setting sits at index 0 here and not
        // at 2. Callers cannot tell a group by its index.
        const QList<QVariantList> onlyClock = QZ_LatestDataRecord::recordSettings(object(R"({"hourTime24":1})"));
        QCOMPARE(onlyClock.size(), 1);
        QCOMPARE(canonical(asMap(onlyClock.at(0))), canonical(R"({"hourTime24":true})"));
        // imei and st are not settings, so a report with only these gives no groups.
        QVERIFY(QZ_LatestDataRecord::recordSettings(object(R"({"imei":"1","st":"0"})")).isEmpty());
    }

    // The text is split at "-". Two pieces are the minimum, and more are accepted.
    void collisionNeedsTwoPieces()
    {
        QVERIFY(QZ_LatestDataRecord::isCollision("20261213-3"));
        QVERIFY(QZ_LatestDataRecord::isCollision("a-b-c"));
        QVERIFY(!QZ_LatestDataRecord::isCollision("20261213"));
    }
};

QZ_TEST_REGISTER(TstLatestDataRecord)
#include "tst_latestdatarecord.moc"
