/*
 * Checks the data the simulator serves: the demo world's guardians and watches, the reasons given
 * for broken descriptions, the battery digits in a report, and two logs built around the current
 * moment. The logs are the delicate part, since their entries depend on the weekday and time of
 * day. The home-school log takes its time from QZ_Clock, which the test fixes while the world is
 * loaded, whereas the device messages are handed their time as an argument. Fixed dates in
 * December 2026 make both repeatable.
 */
#include "DevServer.h"
#include "DevServerDeviceMessages.h"
#include "DevServerPeoplePlaces.h"
#include "DevServerReport.h"
#include "DevServerSecondFamily.h"
#include "DevServerWorld.h"
#include "QZTest.h"
#include "QZ_Clock.h"

#include <QJsonArray>
#include <QSet>
#include <QTimeZone>
#include <algorithm>

// The demo world's description as the simulator reads it, and descriptions it refuses.
class TstDemoWorld : public QObject {
    Q_OBJECT

private slots:
    void demoWorldHasThreeModelsAndAMemberGuardian()
    {
        const DevServerWorld world = DevServerWorld::demo();
        const auto guardian = world.authenticate("13800000000", "demo1234");
        QVERIFY(guardian);
        QStringList models;
        for (const QString &imei : guardian->imeis)
            models << world.product(imei).value("productId").toString();
        // The order counts as well as the names: it is the order of the guardian's own list of
        // watches.
        QCOMPARE(models, (QStringList{"vq71", "p3708", "vq18w"}));
        QCOMPARE(world.product("860000000000011").value("sVer").toString(), "VQ71_SV74_SMS_20261201");

        const auto member = world.account("13800000002");
        QVERIFY(member);
        const QVariantList wearers = world.wearersOf(member->userId);
        QCOMPARE(wearers.size(), 1);
        QCOMPARE(wearers.first().toMap().value("imei").toString(), "860000000000029");
        // Whether someone is admin is told per guardian and watch: the member gets false for the
        // single watch, while the first guardian gets true for the second entry of the list.
        QCOMPARE(wearers.first().toMap().value("isAdmin").toBool(), false);
        QCOMPARE(world.wearersOf(guardian->userId).at(1).toMap().value("isAdmin").toBool(), true);

        for (const QString &imei : guardian->imeis) {
            const QVariantMap watch = world.description(imei);
            QVERIFY2(!watch.value("fence").toMap().isEmpty(), qPrintable(imei));
            int savedPlaces = 0; // beside them, a watch may have its go-home mark (type 3)
            for (const QVariant &place : watch.value("places").toList())
                savedPlaces += place.toMap().value("locationType").toInt() == 0 ? 1 : 0;
            QCOMPARE(savedPlaces, 2);
            QVERIFY(!watch.value("track").toList().isEmpty());
            QVERIFY(!watch.value("route").toMap().value("points").toList().isEmpty());
            QVERIFY(DevServerReport::battery(world.latestData(imei)) > 0);
        }
        QVERIFY(!world.code("watchCode").isEmpty());
    }

    void badDescriptionIsRefusedWithItsReason_data()
    {
        // Text that does not parse and JSON that is no object are refused with the same beginning.
        // The other rows parse well and must have the missing key or the unknown watch named in
        // the reason.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << QByteArray("{\"watches\": [") << "world description:";
        QTest::newRow("an array") << QByteArray("[]") << "world description:";
        QTest::newRow("watch without imei") << QByteArray(R"({"watches": [{"wearer": {}}]})") << "without \"imei\"";
        QTest::newRow("guardian without login name")
            << QByteArray(R"({"guardians": [{"userId": "1"}]})") << "without \"userId\" or \"loginName\"";
        // The description has no watches, so the reference to "9" leads nowhere.
        QTest::newRow("guardian names an unknown watch")
            << QByteArray(R"({"guardians": [{"userId": "1", "loginName": "a", "watches": ["9"]}]})") << "unknown watch 9";
    }
    void badDescriptionIsRefusedWithItsReason()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        QString error;
        // A refused description gives no world, and the reason arrives through the second
        // argument.
        QVERIFY(!DevServerWorld::fromJson(json, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // The battery lives at positions 12-14 of the status text; the rest of the text stays.
    void batteryIsWrittenAtItsPositions_data()
    {
        QTest::addColumn<int>("battery");
        QTest::addColumn<QString>("digits");
        // The number is padded to three digits: 20 becomes "020" at positions 12, 13 and 14,
        // counted from 0.
        QTest::newRow("two digits") << 20 << "020";
        QTest::newRow("full") << 100 << "100";
        QTest::newRow("below zero is empty") << -5 << "000";
    }
    void batteryIsWrittenAtItsPositions()
    {
        QFETCH(int, battery);
        QFETCH(QString, digits);
        const QVariantMap report = DevServerReport::make("1", 22.5, 114.0, "a", 85, 0, QDateTime::currentDateTime());
        // The changed report is a separate map; the first one keeps its 85 for the comparison.
        const QVariantMap changed = DevServerReport::withBattery(report, battery);
        const QString before = report.value("st").toString();
        const QString after = changed.value("st").toString();
        QCOMPARE(after.mid(12, 3), digits);
        // Cuts the three digits out of both texts and compares what is left. A value written with
        // too few or too many digits would shift the rest and show up here.
        QCOMPARE(after.left(12) + after.mid(15), before.left(12) + before.mid(15));
        // Reading back gives the stored value, so -5 comes out as 0.
        QCOMPARE(DevServerReport::battery(changed), qMax(0, battery));
    }
    // The schoolboy's home-school log holds school days only, counted back from the last one, and
    // of today only what has happened.
    void theHomeSchoolLogKeepsToSchoolDaysUpToNow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("days");
        // 14 December 2026 is a Monday.
        const QStringList fromMonday{"20261209", "20261209", "20261210", "20261210", "20261211", "20261211", "20261211"};
        // At 8:15 the three school days before Monday have 2, 2 and 3 entries, and Monday has its
        // first, the arrival.
        QTest::newRow("Monday after the arrival") << QDateTime(QDate(2026, 12, 14), QTime(8, 15))
                                                  << fromMonday + QStringList{"20261214"};
        // At 7:00 the arrival is still to come, so the same days remain without the Monday.
        QTest::newRow("Monday before it") << QDateTime(QDate(2026, 12, 14), QTime(7, 0)) << fromMonday;
        // Nothing is logged for the weekend: the list ends with one entry for Friday the 18th and
        // reaches back to Tuesday the 15th.
        QTest::newRow("Sunday: the Friday is the last school day")
            << QDateTime(QDate(2026, 12, 20), QTime(9, 0))
            << QStringList{"20261215", "20261215", "20261216", "20261216", "20261217", "20261217", "20261217", "20261218"};
    }
    void theHomeSchoolLogKeepsToSchoolDaysUpToNow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, days);
        // The time has to be fixed before the world is loaded, as the log's dates are settled by
        // the time loadWorld() returns. The reset comes before the checks because a failing
        // QCOMPARE leaves the function at once and would keep the clock fixed for later tests.
        QZ_Clock::setFixedNow(now);
        DevServer server;
        DevServerPeoplePlaces places(server);
        places.loadWorld();
        QZ_Clock::reset();
        QStringList logged;
        for (const QVariant &item : places.homeSchoolData({{"wearerId", "5001"}, {"imei", "860000000000011"}}))
            for (const QVariant &entry : item.toMap().value("alertLogs").toList())
                logged << entry.toMap().value("tldTime").toString().left(8);
        // The first eight characters are year, month and day, so sorting them as text sorts them
        // by date. The order of the log itself is not tested here.
        std::sort(logged.begin(), logged.end());
        QCOMPARE(logged, days);
    }

    // The story device's log is the child's days up to now: nothing still to come, school only on
    // school days, newest first, and a message read again later keeps its id.
    void theStoryDevicesLogIsTheChildsDaysUpToNow_data()
    {
        // The times carry their zone, so the rows mean the same moment on a machine set to another
        // one.
        QTest::addColumn<QDateTime>("now");
        const QTimeZone shenzhen("Asia/Shanghai");
        // 18 December 2026 is a Friday.
        QTest::newRow("a school morning") << QDateTime(QDate(2026, 12, 18), QTime(8, 15), shenzhen);
        QTest::newRow("Monday just after midnight") << QDateTime(QDate(2026, 12, 21), QTime(0, 30), shenzhen);
        QTest::newRow("Sunday evening") << QDateTime(QDate(2026, 12, 20), QTime(19, 0), shenzhen);
    }
    void theStoryDevicesLogIsTheChildsDaysUpToNow()
    {
        QFETCH(QDateTime, now);
        const DevServerDeviceMessages messages(
            DevServerSecondFamily::demoSection().value("messages").toObject().value("868000000000017").toObject());
        const QJsonArray log = messages.newestFirst(now);
        // The length does not depend on the moment: 65 messages on a school morning as well as
        // just after midnight.
        QCOMPARE(log.size(), 65);
        QSet<qint64> ids;
        // Starting from now makes the first comparison refuse a message from the future; after
        // that, no message may be later than the one before it. Equal times are allowed.
        qint64 previous = now.toMSecsSinceEpoch();
        for (const QJsonValue &entry : log) {
            const QJsonObject message = entry.toObject();
            const qint64 at = message.value("startTime").toVariant().toLongLong();
            QVERIFY2(at <= previous, qPrintable(message.value("message").toString()));
            previous = at;
            // Converted back in the zone of now. In the machine's own zone the hour, and near
            // midnight the weekday, could differ from the message's text.
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(at, now.timeZone());
            QVERIFY(message.value("lastUpdatedTime").toString().startsWith(when.toString("yyyy-MM-dd HH:mm:ss")));
            QVERIFY(message.value("message").toString().contains(when.toString("HH:mm")));
            // Days are numbered from Monday as 1, so above Friday's 5 are Saturday and Sunday.
            if (when.date().dayOfWeek() > Qt::Friday)
                QVERIFY2(!message.value("message").toString().contains("学校"), qPrintable(when.toString()));
            ids.insert(message.value("id").toInteger());
        }
        // A set drops duplicates, so equal sizes mean that no id occurs twice.
        QCOMPARE(ids.size(), log.size());
        // Eight hours later the log is as long as before but begins with another message, so older
        // ones have dropped off its end. The message at position 32, the middle of 65, must still
        // be there unchanged, its id included.
        const QJsonArray later = messages.newestFirst(now.addSecs(8 * 3600));
        QVERIFY(later.size() == log.size() && later.first() != log.first());
        QVERIFY(later.contains(log.at(log.size() / 2)));
    }
};

QZ_TEST_REGISTER(TstDemoWorld)
#include "tst_demoworld.moc"
