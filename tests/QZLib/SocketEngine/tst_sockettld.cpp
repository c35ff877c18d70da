/*
 * Feeds captured latest-data, latest-position and member-notice payloads to QZ_SocketTLD and
 * checks what each leaves behind. A payload goes through the parser, which may update the caches
 * in QZ_GlobalData, post a QZ_SocketReadData notification, send typed reports to subscribers,
 * raise alerts or store a notice row. init() rebuilds this surrounding state with three bound
 * watches, and cleanup() detaches the observer and the alert engine again. A recurring theme is
 * that a push (TLD) and a reply (R_Q_TLD) carry the same records, yet collision, taken-off and
 * fence alarms come from the push.
 */
#include "DeviceChangeCapture.h"
#include "LatestDataAlertSource.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AlertEnigne.h"
#include "QZ_Clock.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FrameWriter.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketTLD.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {
const QString kMing = "860000000000011";
const QString kHong = "860000000000029";
const QString kNameless = "860000000000037";

// Turns a map into compact JSON with sorted keys, so two maps compare equal whatever their key
// order. Text and numbers stay different: "locType":"2" does not match "locType":2.
QString canonicalJson(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// Parses and writes the text again, which removes the line breaks and spaces of the multi-line
// expected values. Anything that is not a JSON object comes out as "{}", so expected texts must be
// valid JSON.
QString canonicalJson(const QByteArray &json)
{
    return canonicalJson(QJsonDocument::fromJson(json).object().toVariantMap());
}

// A status string with the given battery, collision switch, belt switch and taken-off flag.
QString status(int battery, char collision = '0', char belt = '0', char takenOff = '0')
{
    // Gives 24 characters: battery at positions 12 to 14, collision switch at 18, belt switch at
    // 21 and taken-off flag at 22, counted from 0. For example status(85, '1') is
    // 000000000000085000110000. The battery is padded to three digits, since a shorter number
    // would move everything after it.
    return QStringLiteral("000000000000") + QStringLiteral("%1").arg(battery, 3, 10, QLatin1Char('0')) + "000"
           + QLatin1Char(collision) + "10" + QLatin1Char(belt) + QLatin1Char(takenOff) + "0";
}

// Wraps one record as a push, where the list sits under "data" in an object right after the word.
// The hit key is present even when its text is empty.
QString push(const QString &imei, const QString &st, const QString &hit = {})
{
    return QStringLiteral(R"(TLD&{"data":[{"imei":"%1","st":"%2","hit":"%3"}]})").arg(imei, st, hit);
}

// Wraps the same record as a successful reply: word, status 0, time stamp, then the bare list.
// Sharing the record with push() lets a test change just the way it arrives.
QString reply(const QString &imei, const QString &st, const QString &hit = {})
{
    return QStringLiteral(R"(R_Q_TLD&0&20261213083000123&[{"imei":"%1","st":"%2","hit":"%3"}])").arg(imei, st, hit);
}
} // namespace

// The latest-data parsers against captured payloads: what reaches the caches, the notifications,
// the alerts and the push-message table.
class TstSocketTLD : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    // Answers the alert engine's questions in these tests. Tests set its background flag and
    // fences and read its count of fence lookups.
    LatestDataAlertSource alertSource;
    QObject observer;
    QList<QVariantMap> results;      // "QZ_SocketReadData" userInfos
    DeviceChangeCapture deviceUpdates;

    QStringList alertTexts() const
    {
        return notifier.textsOfKind("alert");
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_SocketTLD::registerListeners(QZ_LatestReportListeners::shared());
        // Assigning a fresh value clears the background flag and fences left by an earlier test
        // while the object keeps its address, which the engine is given next.
        alertSource = LatestDataAlertSource();
        QZ_AlertEnigne::shareQZAlert()->setDataSource(&alertSource);
        results.clear();
        deviceUpdates.changes.clear();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginUidStr = "10001";
        // The names matter, because alert texts quote them and the watch with an empty name gets
        // no battery alarm. The wearIDs matter too: fences are looked up by them and not by imei.
        data->saveNewDeviceArray({QVariantMap{{"wearID", 5001}, {"imei", kMing}, {"wearName", "小明"}},
                                  QVariantMap{{"wearID", 5002}, {"imei", kHong}, {"wearName", "小红"}},
                                  QVariantMap{{"wearID", 5003}, {"imei", kNameless}, {"wearName", ""}}});
        QZ_NotificationCenter *center = QZ_NotificationCenter::defaultCenter();
        center->addObserver(&observer, "QZ_SocketReadData", [this](const QZ_Notification &n) { results << n.userInfo; });
    }

    void cleanup()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(&observer);
        QZ_AlertEnigne::destroyShareQZAlert(); // it reads this test's alert source
    }

    void latestDataFrames_data()
    {
        QTest::addColumn<QString>("payload");
        // An empty value means no notification at all, which differs from one that carries just a
        // status.
        QTest::addColumn<QByteArray>("posted");  // the notification's userInfo; empty: none
        QTest::addColumn<QByteArray>("cached");  // the cached record of 小明's watch
        QTest::addColumn<QStringList>("alerts");

        // Shows how the short keys map: t becomes locType, u lat, o lon, i time and ss step. Power
        // 85 is read from positions 12 to 14 of the status string. The posted para is the cached
        // record plus the status.
        QTest::newRow("push: report cached and posted")
            << QString(R"(TLD&{"data":[{"imei":"860000000000011","st":"0000000000000850",
                 "lct":{"wt":2,"i":"20261213083000","t":0,"u":22.5,"o":114.1,"radius":20,"address":"福中三路"},
                 "act":{"ss":120}}]})")
            << QByteArray(R"({"cmd":"TLD","id":8004,"para":{"status":"0","imei":"860000000000011","wt":2,
                 "time":"20261213083000","loc":{"locType":0,"lat":22.5,"lon":114.1,"radius":20,"address":"福中三路"},
                 "power":85,"step":120}})")
            << QByteArray(R"({"imei":"860000000000011","wt":2,"time":"20261213083000",
                 "loc":{"locType":0,"lat":22.5,"lon":114.1,"radius":20,"address":"福中三路"},"power":85,"step":120})")
            << QStringList{};
        // The payload may be cut at the first "&" and no further, or the JSON would break inside
        // the address. No radius is sent, and type 2 gets 200.
        QTest::newRow("push: & inside the JSON is kept")
            << QString(R"(TLD&{"data":[{"imei":"860000000000011","lct":{"t":2,"u":1,"o":2,"address":"A&B&C"}}]})")
            << QByteArray(R"({"cmd":"TLD","id":8004,"para":{"status":"0","imei":"860000000000011",
                 "loc":{"locType":2,"lat":1,"lon":2,"radius":200,"address":"A&B&C"}}})")
            << QByteArray(R"({"imei":"860000000000011","loc":{"locType":2,"lat":1,"lon":2,"radius":200,"address":"A&B&C"}})")
            << QStringList{};
        // The reply has three fields before its list, so cutting stops after the third "&". The
        // numeric imei becomes text, which lets it match the cache key. With no type given,
        // locType is left out and the radius is 30.
        QTest::newRow("reply: numeric imei, address holding &")
            << QString(R"(R_Q_TLD&0&20261213083000123&[{"imei":860000000000011,"lct":{"u":1,"o":2,"address":"x&y"}}])")
            << QByteArray(R"({"cmd":"R_Q_TLD","id":8004,"para":{"status":"0","imei":"860000000000011",
                 "loc":{"lat":1,"lon":2,"radius":30,"address":"x&y"}}})")
            << QByteArray(R"({"imei":"860000000000011","loc":{"lat":1,"lon":2,"radius":30,"address":"x&y"}})")
            << QStringList{};
        // The caches are kept per watch, while the notification has room for one record. The
        // second watch's step 2 is posted, yet the first watch keeps its own step 1.
        QTest::newRow("reply: two watches, the later one fills the notification")
            << QString(R"(R_Q_TLD&0&1&[{"imei":"860000000000011","act":{"ss":1}},{"imei":"860000000000029","act":{"ss":2}}])")
            << QByteArray(R"({"cmd":"R_Q_TLD","id":8004,"para":{"status":"0","imei":"860000000000029","step":2}})")
            << QByteArray(R"({"imei":"860000000000011","step":1})") << QStringList{};
        // Everything after the third "&" is the message, so its own "&" stays in the alert and in
        // msg.
        QTest::newRow("failed reply: message shown, nothing stored")
            << QString("R_Q_TLD&E001&1&服务器忙&请稍后")
            << QByteArray(R"({"cmd":"R_Q_TLD","id":8004,"para":{"status":"E001","msg":"服务器忙&请稍后"}})")
            << QByteArray("{}") << QStringList{"服务器忙&请稍后"};
        QTest::newRow("failed reply without message: posted, no alert")
            << QString("R_Q_TLD&E001&1") << QByteArray(R"({"cmd":"R_Q_TLD","id":8004,"para":{"status":"E001"}})")
            << QByteArray("{}") << QStringList{};
        // Unreadable JSON counts as an empty list and not as a failure: the status stays 0 and
        // listeners still get their answer.
        QTest::newRow("malformed JSON: no records, still posted")
            << QString(R"(R_Q_TLD&0&1&[{"imei":"860000000000011",)")
            << QByteArray(R"({"cmd":"R_Q_TLD","id":8004,"para":{"status":"0"}})") << QByteArray("{}") << QStringList{};
        QTest::newRow("reply ending after the stamp")
            << QString("R_Q_TLD&0&1") << QByteArray(R"({"cmd":"R_Q_TLD","id":8004,"para":{"status":"0"}})")
            << QByteArray("{}") << QStringList{};
        QTest::newRow("push whose data is no list")
            << QString(R"(TLD&{"data":{"imei":"860000000000011"}})")
            << QByteArray(R"({"cmd":"TLD","id":8004,"para":{"status":"0"}})") << QByteArray("{}") << QStringList{};
        // One entry lacks an imei and the other is no object. Both are passed over, which leaves a
        // para with just the status.
        QTest::newRow("record without imei is skipped")
            << QString(R"(TLD&{"data":[{"act":{"ss":5}},"text"]})")
            << QByteArray(R"({"cmd":"TLD","id":8004,"para":{"status":"0"}})") << QByteArray("{}") << QStringList{};
        // Without a status there is nothing to report, so neither a notification nor an alert
        // comes. The next row does the same for a payload that ends after its word.
        QTest::newRow("empty status: nothing") << QString("R_Q_TLD&&1&[]") << QByteArray() << QByteArray("{}")
                                               << QStringList{};
        QTest::newRow("word alone: nothing") << QString("TLD") << QByteArray() << QByteArray("{}") << QStringList{};
    }

    void latestDataFrames()
    {
        QFETCH(QString, payload);
        QFETCH(QByteArray, posted);
        QFETCH(QByteArray, cached);
        QFETCH(QStringList, alerts);

        QZ_SocketTLD::parseTLDPackage(payload);
        if (posted.isEmpty()) {
            QVERIFY(results.isEmpty());
        } else {
            // One payload posts one notification, however many watches it holds.
            QCOMPARE(results.size(), 1);
            QCOMPARE(canonicalJson(results.first()), canonicalJson(posted));
        }
        // Reads the first watch's cache in every row, including those that expect "{}", so a
        // failed or unreadable payload is also shown to store nothing.
        QCOMPARE(canonicalJson(QZ_GlobalData::shareQZData()->getOneDeviceLatestData(kMing)), canonicalJson(cached));
        QCOMPARE(alertTexts(), alerts);
    }

    // Each watch's report reaches the word's subscribers as the decoder read it, its position
    // typed, whatever the notification's merged record says.
    void subscribersHearEachReportTyped_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("reports"); // "<imei> <lat>,<lon> ±<metres> type <n>", or "<imei> nowhere"

        QTest::newRow("push: the fix as read")
            << QString(R"(TLD&{"data":[{"imei":"860000000000011","lct":{"t":2,"u":22.5,"o":114.1,"radius":20}}]})")
            << QStringList{"860000000000011 22.5,114.1 ±20 type 2"};
        // Numbers sent as text are read as numbers. The missing radius depends on the type: 100
        // for type 1, 200 for type 2 and 30 when no type came.
        QTest::newRow("numeric texts; no radius on a base-station fix: 100 m")
            << QString(R"(TLD&{"data":[{"imei":"860000000000011","lct":{"t":"1","u":"22.5","o":"114.1"}}]})")
            << QStringList{"860000000000011 22.5,114.1 ±100 type 1"};
        QTest::newRow("reply: two watches, each its own")
            << QString(R"(R_Q_TLD&0&1&[{"imei":"860000000000011","lct":{"u":1,"o":2}},{"imei":"860000000000029","act":{"ss":2}}])")
            << QStringList{"860000000000011 1,2 ±30 type 0", "860000000000029 nowhere"};
        // The report is still delivered, but without a location, even though a radius was sent.
        QTest::newRow("a fix at 0, 0 is no position")
            << QString(R"(TLD&{"data":[{"imei":"860000000000011","lct":{"u":0,"o":0,"radius":20}}]})")
            << QStringList{"860000000000011 nowhere"};
        QTest::newRow("failed reply: no report") << QString("R_Q_TLD&E001&1&busy") << QStringList{};
    }

    void subscribersHearEachReportTyped()
    {
        QFETCH(QString, payload);
        QFETCH(QStringList, reports);
        QObject subscriber;
        QStringList heard;
        // Writes each report as one line of text, so a whole reply can be compared as a list. The
        // location is optional and is tested before it is read.
        const auto hear = [&heard](const QZ_ReplyEvent &reply) {
            for (const QZ_LatestReport &report : reply.reports) {
                if (!report.location) {
                    heard << report.imei + " nowhere";
                    continue;
                }
                const QZ_WatchLocation &at = *report.location;
                heard << QStringLiteral("%1 %2,%3 ±%4 type %5")
                             .arg(report.imei)
                             .arg(at.coordinate.latitude())
                             .arg(at.coordinate.longitude())
                             .arg(at.radius)
                             .arg(at.locType);
            }
        };
        // The same function listens to both words. A payload must reach just the subscribers of
        // its own word; if it reached both, each line would appear twice.
        QZ_ReplyRouter::shared().subscribe(&subscriber, QZ_SocketTLD::kLatestDataPushWord, hear);
        QZ_ReplyRouter::shared().subscribe(&subscriber, QZ_SocketTLD::kLatestDataWord, hear);
        QZ_SocketTLD::parseTLDPackage(payload);
        QCOMPARE(heard, reports);
    }

    void resultTellsWhetherWifiCame()
    {
        // The result is 1 when a record brings a wifi list with entries. An empty list and a
        // record without a position both give 0.
        QCOMPARE(QZ_SocketTLD::parseTLDPackage(
                     R"(TLD&{"data":[{"imei":"860000000000011","lct":{"wifi":[{"m":"a","i":"b","s":1}]}}]})"),
                 1);
        QCOMPARE(QZ_SocketTLD::parseTLDPackage(R"(TLD&{"data":[{"imei":"860000000000011","lct":{"wifi":[]}}]})"), 0);
        QCOMPARE(QZ_SocketTLD::parseTLDPackage(R"(TLD&{"data":[{"imei":"860000000000011"}]})"), 0);
    }

    void lowBattery_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QList<int>>("reports");
        QTest::addColumn<QStringList>("alerts");

        const QString below20 = QStringLiteral("\"小明\"的手表电量低于20%");
        const QString below10 = QStringLiteral("\"小明\"的手表电量低于10%");
        // An alarm comes on crossing a limit, not for each low value: 35 to 18 passes 20 and 15 to
        // 9 passes 10, while 15 and 8 stay in the range already announced.
        QTest::newRow("35 18 15 9 8: at 18 and at 9") << kMing << QList<int>{35, 18, 15, 9, 8}
                                                      << QStringList{below20, below10};
        // With no earlier value there is no crossing, so even a battery at 5 stays quiet.
        QTest::newRow("first-ever report of 5: nothing") << kMing << QList<int>{5} << QStringList{};
        // Both limits are passed in one step, and just the lower one is announced.
        QTest::newRow("straight from 50 to 7: the 10 alarm") << kMing << QList<int>{50, 7} << QStringList{below10};
        // The limits themselves count as low: 21 to 20 raises the first alarm and 11 to 10 the
        // second.
        QTest::newRow("20 counts as below 20, 10 as below 10") << kMing << QList<int>{21, 20, 11, 10}
                                                               << QStringList{below20, below10};
        // Reaching 25 arms the alarm again, so 18 repeats it. In the next row the charge ends at
        // 15, still under 20, so 12 raises nothing.
        QTest::newRow("charged above 20 and down again: alarms again")
            << kMing << QList<int>{30, 19, 25, 18} << QStringList{below20, below20};
        QTest::newRow("charged only to 15: no second alarm") << kMing << QList<int>{30, 19, 15, 12}
                                                             << QStringList{below20};
        QTest::newRow("watch without a name: nothing") << kNameless << QList<int>{35, 18, 9} << QStringList{};
        QTest::newRow("watch not bound: nothing") << QString("860000000000045") << QList<int>{35, 18, 9}
                                                  << QStringList{};
    }

    void lowBattery()
    {
        QFETCH(QString, imei);
        QFETCH(QList<int>, reports);
        QFETCH(QStringList, alerts);
        for (int battery : reports) {
            // The reports go in one by one because each is judged against the value the one before
            // it left behind.
            QZ_SocketTLD::parseTLDPackage(push(imei, status(battery)));
            notifier.pressAlertButton(0); // read at once: an alarm repeated while it is on show is merged
        }
        QCOMPARE(alertTexts(), alerts);
        // The app counts as being in the foreground here, so alarms appear as alerts and not as
        // local notifications.
        QVERIFY(notifier.shownOfKind("local").isEmpty());
    }

    void lowBatteryInTheBackgroundCarriesOnePercentSign()
    {
        // In the background the same alarm goes out as a local notification in place of an alert.
        // The report of 25 comes first to give 15 something to fall from.
        alertSource.background = true;
        QZ_SocketTLD::parseTLDPackage(push(kMing, status(25)));
        QZ_SocketTLD::parseTLDPackage(push(kMing, status(15)));
        QVERIFY(alertTexts().isEmpty());
        const auto local = notifier.shownOfKind("local");
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().text, QStringLiteral("\"小明\"的手表电量低于20%"));
    }

    void collision_data()
    {
        QTest::addColumn<bool>("asPush");
        QTest::addColumn<char>("collisionSwitch");
        QTest::addColumn<QString>("hit");
        QTest::addColumn<bool>("alarm");

        // The alarm needs three things together: a push, the collision switch on, and a hit made
        // of two pieces joined by "-". Each row below takes away one of them.
        QTest::newRow("push, switch on, two pieces: alarm") << true << '1' << QString("20261213083000-3") << true;
        QTest::newRow("push, switch off: nothing") << true << '0' << QString("20261213083000-3") << false;
        QTest::newRow("reply with the same hit: nothing") << false << '1' << QString("20261213083000-3") << false;
        QTest::newRow("push, one piece: nothing") << true << '1' << QString("20261213083000") << false;
        QTest::newRow("push, empty hit: nothing") << true << '1' << QString() << false;
    }

    void collision()
    {
        QFETCH(bool, asPush);
        QFETCH(char, collisionSwitch);
        QFETCH(QString, hit);
        QFETCH(bool, alarm);
        // A battery of 85 is far above both limits, so any alert seen here comes from the
        // collision.
        const QString st = status(85, collisionSwitch);
        QZ_SocketTLD::parseTLDPackage(asPush ? push(kMing, st, hit) : reply(kMing, st, hit));
        QCOMPARE(alertTexts(), alarm ? QStringList{"\"小明\"的手表发生了碰撞"} : QStringList{});
    }

    void collisionSwitchSetOnTheWatchScreenCounts()
    {
        // A setting screen keeps the switch as text; a short status string leaves it alone.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(kMing, {QVariantMap{{"key", "cillSwh"}, {"value", "1"}}});
        // This status has 16 characters and ends before the collision switch at position 18. The
        // value saved above therefore stays in force, and as the text "1" it still counts as on.
        QZ_SocketTLD::parseTLDPackage(push(kMing, "0000000000000850", "1-2"));
        QCOMPARE(alertTexts(), QStringList{"\"小明\"的手表发生了碰撞"});
    }

    void collisionInTheBackgroundRingsAndVibrates()
    {
        alertSource.background = true;
        QZ_SocketTLD::parseTLDPackage(push(kMing, status(85, '1'), "1-2"));
        QVERIFY(alertTexts().isEmpty());
        const auto local = notifier.shownOfKind("local");
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().text, QStringLiteral("\"小明\"的手表发生了碰撞"));
        QVERIFY(QZTestWorld::audio().isPlaying());
        QVERIFY(!notifier.shownOfKind("vibrate").isEmpty());
        // The alarm was just checked to be playing, so it is stopped here and does not sound into
        // the next test.
        QZ_AlertEnigne::shareQZAlert()->stopAlarm();
    }

    void reportSettingsReachTheSettingsCache()
    {
        // The status string gives Y at position 15 for locSwh, 15 at 16 and 17 for locInterval, 0
        // at 18 for cillSwh, t at 21 for beltSwh, 1 at 22 for beltStatus and T at 23 for blueSwh.
        // The remaining settings come from their own keys in the record.
        QZ_SocketTLD::parseTLDPackage(QStringLiteral(
            R"(R_Q_TLD&0&1&[{"imei":"860000000000011","st":"000000000000085Y15070t1T0","connect_mode":1,
                "ring_mode":"2","sms_location":null,"auto_type":2,"auto_time":"10","hourTime24":1,"enable_fn_wl":0}])"));
        const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // Reads the stored entry's value field. A setting that is missing gives an invalid
        // variant.
        const auto value = [&](const char *name) { return data->getOneDeviceSetWithKey(kMing, name).value("value"); };
        QCOMPARE(value("locSwh"), QVariant(true));
        QCOMPARE(value("locInterval"), QVariant(15));
        QCOMPARE(value("cillSwh"), QVariant(false));
        QCOMPARE(value("cillLevel"), QVariant(4));
        QCOMPARE(value("beltSwh"), QVariant(true));
        // The flag is stored the other way round: 1 in the status string means taken off, and
        // beltStatus then becomes false.
        QCOMPARE(value("beltStatus"), QVariant(false));
        QCOMPARE(value("blueSwh"), QVariant(true));
        QCOMPARE(value("connect_mode").toInt(), 1);
        QCOMPARE(value("ring_mode"), QVariant("2"));
        // A null in the record stores no value, so a null sms_location cannot be mistaken for a
        // switch that is off.
        QVERIFY(!data->getOneDeviceSetWithKey(kMing, "smsSwh").contains("value"));
        QCOMPARE(value("paType"), QVariant(2));
        QCOMPARE(value("paTime"), QVariant(10));
        QCOMPARE(value("hourTime24"), QVariant(true));
        QCOMPARE(value("enable_fn_wl").toInt(), 0);
        // All these settings come from one record and are announced as a single change for the
        // watch, not one per setting.
        QCOMPARE(deviceUpdates.changes, (QList<QZ_DeviceChanged>{{QZ_DeviceChanged::What::Settings, kMing, {}}}));
    }

    void shortStatusAnnouncesNoSettings()
    {
        // Sixteen characters are enough for the battery at positions 12 to 14 but not for the full
        // run of settings, so no setting is stored or announced.
        QZ_SocketTLD::parseTLDPackage(push(kMing, "0000000000000850"));
        QVERIFY(deviceUpdates.changes.isEmpty());
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(kMing, "locSwh").isEmpty());
    }

    void takenOffAlarmComesOnlyWithThePush()
    {
        // Sets the engine's taken-off state for this watch before the first report comes in.
        QZ_AlertEnigne::shareQZAlert()->initWatchDropInfo({QVariantMap{{"imei", kMing}}});
        // The reply stores beltStatus as false but raises no alarm. The push below carries the
        // same status and still alarms, so the value cached by the reply does not hold it back.
        QZ_SocketTLD::parseTLDPackage(reply(kMing, status(85, '0', '1', '1')));
        QVERIFY(alertTexts().isEmpty());
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(kMing, "beltStatus").value("value"), QVariant(false));

        QZ_SocketTLD::parseTLDPackage(push(kMing, status(85, '0', '1', '1')));
        QCOMPARE(alertTexts(), QStringList{"\"小明\"的手表脱落了"});
    }

    void pushJudgesEveryWatchAgainstItsFences()
    {
        // Both watches are far outside their square fences.
        const QVariantList square{QVariantList{10.0, 10.0}, QVariantList{10.0, 11.0}, QVariantList{11.0, 11.0},
                                  QVariantList{11.0, 10.0}};
        // The keys are the wearIDs given in init(): 5001 belongs to the first watch and 5002 to
        // the second. Positions 30, 30 and 31, 31 lie well outside the square from 10 to 11.
        for (const QString wearId : {"5001", "5002"})
            alertSource.fences.insert(wearId, {QVariantMap{{"name", "school"}, {"areaID", 1}, {"cors", square}}});
        // The spy has to exist before the push is parsed, or a judgement finished early would not
        // be counted.
        QSignalSpy judged(QZ_AlertEnigne::shareQZAlert(), &QZ_AlertEnigne::judgementDone);
        QZ_SocketTLD::parseTLDPackage(QStringLiteral(
            R"(TLD&{"data":[{"imei":"860000000000011","lct":{"u":30,"o":30}},{"imei":"860000000000029","lct":{"u":31,"o":31}}]})"));
        // Waits for one finished judgement per watch, since the results may come after the parser
        // has returned. The alert texts are compared once both are in.
        QTRY_COMPARE(judged.size(), 2);
        QCOMPARE(alertTexts(), (QStringList{"\"小明\"不在区域内", "\"小红\"不在区域内"}));

        // A reply brings the same positions without asking for a judgement.
        const int lookups = alertSource.fenceLookups;
        QZ_SocketTLD::parseTLDPackage(QStringLiteral(
            R"(R_Q_TLD&0&1&[{"imei":"860000000000011","lct":{"u":40,"o":40}}])"));
        // Compares the count from before the reply with the one after it: equal numbers show that
        // the fences were not asked for.
        QCOMPARE(alertSource.fenceLookups, lookups);
    }

    void latestPositions_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QByteArray>("posted");
        QTest::addColumn<QStringList>("alerts");

        // The type is posted as text here, "2", and an entry without one gets "0". In the
        // latest-data payloads above, locType stays a number and is left out when missing.
        QTest::newRow("positions with types")
            << QString(R"(R_Q_TLL&0&1&[{"imei":"860000000000011","time":"20261213083000","lon":114.1,"lat":22.5,"t":2},
                 {"imei":"860000000000029","lon":1,"lat":2}])")
            << QByteArray(R"({"cmd":"R_Q_TLL","id":8005,"para":{"status":"0","locs":[
                 {"imei":"860000000000011","time":"20261213083000","loc":{"lon":114.1,"lat":22.5,"locType":"2"}},
                 {"imei":"860000000000029","loc":{"lon":1,"lat":2,"locType":"0"}}]}})")
            << QStringList{};
        // A position needs both lat and lon. With lat missing, the whole loc is dropped, its type
        // included, but the entry stays in the list.
        QTest::newRow("entry without lat keeps imei and time, no loc")
            << QString(R"(R_Q_TLL&0&1&[{"imei":"860000000000011","time":"20261213083000","lon":114.1,"t":"x"}])")
            << QByteArray(R"({"cmd":"R_Q_TLL","id":8005,"para":{"status":"0","locs":[
                 {"imei":"860000000000011","time":"20261213083000"}]}})")
            << QStringList{};
        QTest::newRow("type that is no number counts as 0")
            << QString(R"(R_Q_TLL&0&1&[{"lon":1,"lat":2,"t":"x"}])")
            << QByteArray(R"({"cmd":"R_Q_TLL","id":8005,"para":{"status":"0","locs":[{"loc":{"lon":1,"lat":2,"locType":"0"}}]}})")
            << QStringList{};
        // The locs key is present even when nothing came, so a receiver can tell an empty answer
        // from a failed one, which has no locs.
        QTest::newRow("no list: empty positions")
            << QString("R_Q_TLL&0&1") << QByteArray(R"({"cmd":"R_Q_TLL","id":8005,"para":{"status":"0","locs":[]}})")
            << QStringList{};
        QTest::newRow("failure with message holding &")
            << QString("R_Q_TLL&E002&1&未登录&请重试")
            << QByteArray(R"({"cmd":"R_Q_TLL","id":8005,"para":{"status":"E002","msg":"未登录&请重试"}})")
            << QStringList{"未登录&请重试"};
        QTest::newRow("empty status: nothing") << QString("R_Q_TLL&&1&[]") << QByteArray() << QStringList{};
        QTest::newRow("word alone: nothing") << QString("R_Q_TLL") << QByteArray() << QStringList{};
    }

    void latestPositions()
    {
        QFETCH(QString, payload);
        QFETCH(QByteArray, posted);
        QFETCH(QStringList, alerts);
        QZ_SocketTLD::parseTLLPackage(payload);
        // An empty expected value means that nothing may be posted. It is checked apart because
        // first() needs an entry.
        if (posted.isEmpty()) {
            QVERIFY(results.isEmpty());
        } else {
            QCOMPARE(results.size(), 1);
            QCOMPARE(canonicalJson(results.first()), canonicalJson(posted));
        }
        QCOMPARE(alertTexts(), alerts);
    }

    void memberNoticeIsKeptAndPosted()
    {
        // The content holds "&", quotes and a path-like text on purpose: it must pass both the
        // splitting of the payload and the storage in the table unchanged.
        const QString notice =
            R"({"id":"m1","imei":"860000000000011","title":"提醒","content":"到校了 & 'ok' ../x","operationTime":"20261213083000","type":3})";
        const QVariantMap returned = QZ_SocketTLD::parsePushMsgData("P_TRACKER_NOTICE_TO_MEMBER&" + notice);
        QCOMPARE(results.size(), 1);
        QCOMPARE(canonicalJson(results.first()), canonicalJson(returned));
        // The notice goes whole into para. Its own id, m1, therefore stays inside and does not
        // show up as the id of the notification, which the next check confirms.
        QCOMPARE(canonicalJson(returned), canonicalJson(QVariantMap{
                                          {"cmd", "P_TRACKER_NOTICE_TO_MEMBER"},
                                          {"para", QJsonDocument::fromJson(notice.toUtf8()).object().toVariantMap()}}));
        QVERIFY(!results.first().contains("id"));

        // The notice must also have reached the message table, as one unread row with the same
        // content.
        const QVariantList rows = QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, 30);
        QCOMPARE(rows.size(), 1);
        const QVariantMap row = rows.first().toMap();
        QCOMPARE(row.value("content").toString(), QStringLiteral("到校了 & 'ok' ../x"));
        QCOMPARE(row.value("imei").toString(), kMing);
        QVERIFY(!row.value("isReaded").toBool());
    }

    void emptyOrBrokenNoticeIsNeitherKeptNorPosted_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("empty object") << QString("P_TRACKER_NOTICE_TO_MEMBER&{}");
        QTest::newRow("not JSON") << QString("P_TRACKER_NOTICE_TO_MEMBER&{\"id\":");
        QTest::newRow("a list") << QString("P_TRACKER_NOTICE_TO_MEMBER&[1]");
        QTest::newRow("word alone") << QString("P_TRACKER_NOTICE_TO_MEMBER");
    }

    void emptyOrBrokenNoticeIsNeitherKeptNorPosted()
    {
        QFETCH(QString, payload);
        // Takes the row count first and compares it later, so the test does not depend on the
        // table being empty.
        const qsizetype rowsBefore = QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, 30).size();
        QVERIFY(QZ_SocketTLD::parsePushMsgData(payload).isEmpty());
        QVERIFY(results.isEmpty());
        QCOMPARE(QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, 30).size(), rowsBefore);
    }

    void packers()
    {
        // Fixes the clock with 45 milliseconds, which shows that the stamp pads them to three
        // digits: 20261213083000 followed by 045.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 13), QTime(8, 30, 0, 45)));
        QCOMPARE(QZ_SocketTLD::packageQTLDData(), QStringLiteral("Q_TLD&20261213083000045"));
        QCOMPARE(QZ_SocketTLD::packageGetALlNewestLoc(), QStringLiteral("Q_TLL&20261213083000045"));
        const QString locate = QZ_SocketTLD::packageSetLocationAction(
            {{"id", 8067}, {"cmd", "SET_LOCATE_ACTION"}, {"para", QVariantMap{{"locate", 1}, {"imei", kMing}}}});
        // Splitting into at most three fields leaves the JSON whole as the last one. The packer
        // has added mapType "4" to the two values that were passed in.
        const QStringList fields = QZ_SocketTLD::splitPayload(locate, 3);
        QCOMPARE(fields.mid(0, 2), (QStringList{"SET_LOCATE_ACTION", "20261213083000045"}));
        QCOMPARE(canonicalJson(fields.at(2).toUtf8()), canonicalJson(R"({"locate":1,"imei":"860000000000011","mapType":"4"})"));
        // Without an imei there is no watch to ask about, so the packer returns no text.
        QVERIFY(QZ_SocketTLD::packageQTLDForImei(QString()).isEmpty());
    }

    void registeredWordsAndIdsReachThisClass()
    {
        // Runs the real registrations and the engine in place of calling the parsers directly, so
        // a word tied to the wrong parser would show up here.
        QZ_SocketCommandTable table;
        QZ_SocketCommandRegistry::registerAll(table);
        QZ_SocketEngine engine;
        // The engine finds its parsers through this table, so it is set before the first frame is
        // handed over.
        engine.setCommandTable(&table);
        engine.handleSocketReadData(QZ_FrameWriter::frameForText(R"(R_Q_TLD&0&1&[{"imei":"860000000000011"}])"));
        engine.handleSocketReadData(QZ_FrameWriter::frameForText(R"(TLD&{"data":[]})"));
        engine.handleSocketReadData(QZ_FrameWriter::frameForText("R_Q_TLL&0&1&[]"));
        engine.handleSocketReadData(QZ_FrameWriter::frameForText(R"(P_TRACKER_NOTICE_TO_MEMBER&{"id":"n1"})"));
        QStringList words;
        for (const QVariantMap &result : results)
            words << result.value("cmd").toString();
        // Each frame posts once and in the order it was handed in, and even empty lists are
        // answered.
        QCOMPARE(words, (QStringList{"R_Q_TLD", "TLD", "R_Q_TLL", "P_TRACKER_NOTICE_TO_MEMBER"}));
        // For sending, packers are looked up by id. This one needs nothing from the request, so an
        // empty map is enough, while the next one gets the imei in para.
        QVERIFY(table.packer(QZ_SocketTLD::kLatestLocationsId)({}).startsWith("Q_TLL&"));
        QVERIFY(table.packer(QZ_SocketTLD::kLocateActionId)({{"para", QVariantMap{{"imei", kMing}}}})
                    .startsWith("SET_LOCATE_ACTION&"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QZ_TEST_REGISTER(TstSocketTLD)
#include "tst_sockettld.moc"
