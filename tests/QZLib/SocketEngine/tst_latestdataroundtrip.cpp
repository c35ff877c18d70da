/*
 * Sends latest-data commands through the shared socket engine to a simulated server in the same
 * process and checks what the replies and pushes leave in the caches, the alerts and the push
 * table. Results arrive as QZ_SocketReadData notifications, which the observer collects in
 * results. Each test sends or pushes something, waits until words() shows the expected commands,
 * and only then reads the caches. The connection is made once in initTestCase, while init() renews
 * the data around it before each test.
 */
#include "DevServer.h"
#include "DevServerLatestDataWords.h"
#include "LatestDataAlertSource.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AlertEnigne.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketTLD.h"
#include "QZ_SystemConfig.h"
#include "SimulatorDeployment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
const QString kMingWatch = "860000000000011"; // two of the demo world's watches
const QString kHongWatch = "860000000000029";
} // namespace

// The latest-data commands against the simulated device server over real TLS on 127.0.0.1.
class TstLatestDataRoundTrip : public QObject {
    Q_OBJECT

    // One connection serves every test: building the trust store takes seconds under the
    // sanitizers. Each test starts with fresh caches on it.
    QTemporaryDir dir;
    DevServer server;
    DevServerLatestDataWords *latest = nullptr;
    // The engine is given this table's address, so the table has to live until cleanupTestCase has
    // destroyed the engine.
    QZ_SocketCommandTable table;
    // This refers to the notifier of the shared test world, so alerts from earlier tests would
    // still be in it if init() did not clear it.
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    LatestDataAlertSource alertSource;
    QObject observer;
    QList<QVariantMap> results;

    QZ_SocketEngine *engine() { return QZ_SocketEngine::shareQZSocket(); }

    // Lists the commands in the order they were posted. Comparing the whole list also catches an
    // unexpected extra result, not just a missing one.
    QStringList words() const
    {
        QStringList cmds;
        for (const QVariantMap &result : results)
            cmds << result.value("cmd").toString();
        return cmds;
    }

private slots:
    // The order counts: the server must listen before its host and port can go into the
    // deployment, and the deployment and the command table must be in place before the engine
    // connects.
    void initTestCase()
    {
        QVERIFY(server.listen());
        latest = new DevServerLatestDataWords(server);
        QString error;
        QVERIFY2(SimulatorDeployment::load(SimulatorDeployment::write(dir.path(), server.certificates(), server.hostPort()), &error),
                 qPrintable(error));
        QZ_SocketTLD::registerCommands(table);
        engine()->setCommandTable(&table);
        engine()->connectSocket();
        QTRY_VERIFY_WITH_TIMEOUT(engine()->getSocketConnectable(), QZTest::kEventMsecs);
        QTRY_COMPARE(server.clientCount(), 1); // pushes reach only connections past the handshake
    }

    void init()
    {
        // The tests share one connection, so a test that loses it makes the following ones fail
        // here and not at some later wait.
        QVERIFY(engine()->getSocketConnectable());
        QZ_GlobalData::destoryData();
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        QZ_AlertEnigne::destroyShareQZAlert();
        // The alert engine was just destroyed, so the new one needs its data source again.
        QZ_AlertEnigne::shareQZAlert()->setDataSource(&alertSource);
        notifier.clear();
        // Undoes changes a test made to the world, such as the altered report in
        // pushedReportRaisesTheBatteryAlarm.
        server.world() = DevServerWorld::demo();
        // Without this, receivedFrames().first() would be a frame of an earlier test.
        server.clearReceived();
        results.clear();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginUidStr = "10001";
        // The watches must be known before reports arrive. The battery alert checked below also
        // names the wearer 小红 from this list.
        data->saveNewDeviceArray({QVariantMap{{"wearID", 5001}, {"imei", kMingWatch}, {"wearName", "小明"}},
                                  QVariantMap{{"wearID", 5002}, {"imei", kHongWatch}, {"wearName", "小红"}}});
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "QZ_SocketReadData",
                                                            [this](const QZ_Notification &n) { results << n.userInfo; });
    }

    void cleanup()
    {
        // The observer object lives as long as the whole class, so its registration has to be
        // ended by hand after each test.
        QZ_NotificationCenter::defaultCenter()->removeObserver(&observer);
        QZ_AlertEnigne::destroyShareQZAlert(); // it reads this test's alert source
    }

    void cleanupTestCase()
    {
        // The client goes first, while the server it is connected to and the command table still
        // exist.
        QZ_SocketEngine::destoryShareSocket();
        server.close();
    }

    void everyWatchAfterTheWearerList()
    {
        QZ_SocketPackageSender::send(QZ_SocketTLD::packageQTLDData());
        // The wait runs the event loop, which the client and the server both need to exchange
        // their data.
        QTRY_COMPARE(words(), QStringList{"R_Q_TLD"});
        QCOMPARE(server.receivedFrames().first().field(2), QString()); // the query names no watch

        const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QCOMPARE(data->getDeviceLatestPower(kMingWatch), 85);
        QCOMPARE(data->getDeviceLatestPower(kHongWatch), 18);
        const QVariantMap loc = data->getDeviceLatestLocation(kMingWatch);
        QCOMPARE(loc.value("lat").toDouble(), 22.543096);
        QCOMPARE(loc.value("lon").toDouble(), 114.057865);
        QCOMPARE(loc.value("address").toString(), QStringLiteral("深圳市福田区福中三路"));
        QCOMPARE(data->getOneDeviceSetWithKey(kMingWatch, "hourTime24").value("value"), QVariant(true));
        QVERIFY(notifier.shownOfKind("alert").isEmpty()); // first reports raise no battery alarm
    }

    void oneWatchAfterBinding()
    {
        // This call sends the query itself and returns the text it sent, so no send() follows,
        // unlike with packageQTLDData.
        const QString sent = QZ_SocketTLD::packageQTLDForImei(kHongWatch);
        QTRY_COMPARE(words(), QStringList{"R_Q_TLD"});
        QCOMPARE(QString::fromUtf8(server.receivedFrames().first().payload), sent);
        QCOMPARE(server.receivedFrames().first().field(2, true), QStringLiteral(R"({"imei":"860000000000029"})"));
        QCOMPARE(QZ_GlobalData::shareQZData()->getDeviceLatestPower(kHongWatch), 18);
        // The reply holds only the watch that was asked for. The empty cache for the other one
        // also shows that nothing is left from the test before.
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceLatestData(kMingWatch).isEmpty());
    }

    void pushedReportRaisesTheBatteryAlarm()
    {
        // The first report sets the battery to 18 and raises no alarm. The pushed one then brings
        // it down to 9, below the 10% of the alert text.
        QZ_SocketPackageSender::send(QZ_SocketTLD::packageQTLDData());
        QTRY_COMPARE(words(), QStringList{"R_Q_TLD"});

        QVariantMap report = server.world().latestData(kHongWatch);
        // Characters 12 to 14 are 009, which is read as a battery of 9.
        report["st"] = QStringLiteral("000000000000009000000000");
        QVariantMap fix = report.value("lct").toMap();
        // "&" also separates the fields of a frame, so the address shows that one inside the JSON
        // does not cut it short.
        fix["address"] = QStringLiteral("福华路 & 益田路");
        // toMap() returned a copy, so the changed fix must be put back into the report, and the
        // report back into the world, before the push.
        report["lct"] = fix;
        server.world().setLatestData(kHongWatch, report);
        latest->pushLatestData(kHongWatch);
        // A pushed report is posted as TLD, without the R_Q_ that marks the reply to a query.
        QTRY_COMPARE(words(), (QStringList{"R_Q_TLD", "TLD"}));
        const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QCOMPARE(data->getDeviceLatestPower(kHongWatch), 9);
        QCOMPARE(data->getDeviceLatestLocation(kHongWatch).value("address").toString(), QStringLiteral("福华路 & 益田路"));
        const auto alerts = notifier.shownOfKind("alert");
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().text, QStringLiteral("\"小红\"的手表电量低于10%"));
    }

    void latestPositionsAndTheLocateTrigger()
    {
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", QZ_SocketTLD::kLatestLocationsId}, {"cmd", "Q_TLL"}, {"para", QVariantMap{}}}));
        QTRY_COMPARE(words(), QStringList{"R_Q_TLL"});
        const QVariantList locs = results.first().value("para").toMap().value("locs").toList();
        QCOMPARE(locs.size(), server.world().boundImeis().size()); // every bound watch of the world
        QCOMPARE(locs.first().toMap().value("imei").toString(), kMingWatch);
        // The demo world's vq71 reports a WiFi fix.
        QCOMPARE(locs.first().toMap().value("loc").toMap().value("locType").toString(), QStringLiteral("2"));

        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", QZ_SocketTLD::kLocateActionId},
                                                {"cmd", "SET_LOCATE_ACTION"},
                                                {"para", QVariantMap{{"locate", 1}, {"imei", kMingWatch}}}}));
        // The locate command brings no result word of its own here: what follows is a TLD report
        // for the watch.
        QTRY_COMPARE(words(), (QStringList{"R_Q_TLL", "TLD"}));
        const QVariantMap asked =
            QJsonDocument::fromJson(server.receivedFrames().last().field(2, true).toUtf8()).object().toVariantMap();
        // The record above passes no mapType, so this value was added on the way to the server.
        QCOMPARE(asked.value("mapType").toString(), QStringLiteral("4"));
        QCOMPARE(asked.value("imei").toString(), kMingWatch);
        QCOMPARE(QZ_GlobalData::shareQZData()->getDeviceLatestPower(kMingWatch), 85);
    }

    void memberNoticeLandsInThePushTable()
    {
        // The content holds "&" as well, and must come through both the frame and the database
        // unchanged.
        latest->pushMemberNotice({{"id", "n-1"},
                                  {"imei", kMingWatch},
                                  {"title", "到校提醒"},
                                  {"content", "小明 & 同学 已到校"},
                                  {"operationTime", "20261213080000"}});
        QTRY_COMPARE(words(), QStringList{"P_TRACKER_NOTICE_TO_MEMBER"});
        const QVariantList rows = QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, 30);
        // No other test in this class pushes a notice, so exactly one row is expected.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toMap().value("content").toString(), QStringLiteral("小明 & 同学 已到校"));
        // The unread query answers with the imei of the watch the notice is about.
        QCOMPARE(QZ_FMDBEngine::shareQZFMDBEngine()->queryUnreadPushMsg(), kMingWatch);
    }
};

QZ_TEST_REGISTER(TstLatestDataRoundTrip)
#include "tst_latestdataroundtrip.moc"
