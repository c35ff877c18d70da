/*
 * Runs the watch-setting commands end to end: a test calls a packer or sends a raw record, waits
 * until the matching word appears among the fixture's posted notifications, then compares the
 * posted payload with the global cache or the server's own state for that watch. The server and
 * its deployment file are made once, while caches, command table, fixture and connection are
 * rebuilt around each test. Replies and pushes arrive asynchronously, so results are awaited with
 * the QTRY macros before later checks rely on them.
 */
#include "DevServer.h"
#include "DevServerSettingsWords.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZLL_SocketSetting.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketActivity.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SystemConfig.h"
#include "SettingsCommandFixture.h"
#include "SimulatorDeployment.h"

#include <QTemporaryDir>

namespace {
const QString kDemoWatch = QString::fromLatin1(SettingsCommandFixture::kImei); // a watch of the simulator's demo world
// Must also be known to the simulator's world: the work-mode test expects a cached interval for
// this watch although it never sets one.
const QString kSecondWatch = QStringLiteral("860000000000029");
} // namespace

// The watch-setting commands against the simulated device server over verified TLS: the shared
// engine sends what the packers build, the simulator answers and pushes, and the registered
// parsers fill the caches and post the results.
class TstSettingsRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Filled once by initTestCase() and loaded again by each init(); an empty value means the file
    // could not be written.
    QString deployment;
    DevServer server;
    std::unique_ptr<DevServerSettingsWords> words; // fresh watch settings for every test
    // The engine is given this table's address, so the table has to outlive the engine; cleanup()
    // destroys the engine while the table is still a member.
    QZ_SocketCommandTable table;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    std::unique_ptr<SettingsCommandFixture> fixture;

    // Searches from the newest notification backwards, so a word posted twice yields the later
    // one. A word that was not posted gives an empty map, which the callers treat as absent.
    QVariantMap lastPosted(const QString &cmd) const
    {
        // The index is signed on purpose: with nothing posted it starts at -1 and the loop is
        // skipped, where an unsigned index would wrap around.
        for (qsizetype i = fixture->posted.size() - 1; i >= 0; --i)
            if (fixture->posted[i].userInfo.value("cmd") == cmd)
                return fixture->posted[i].userInfo;
        return {};
    }

    // A negative id accepts any id. Only the newest notification of the word is examined, so an
    // older one with the wanted id does not count once another has followed it.
    bool hasPosted(const QString &cmd, int id = -1) const
    {
        const QVariantMap userInfo = lastPosted(cmd);
        return !userInfo.isEmpty() && (id < 0 || userInfo.value("id").toInt() == id);
    }

    // Reads the client's cache, not the server; compare with words->state(), which shows what the
    // server holds.
    QVariant setting(const QString &imei, const QString &key) const
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, key).value("value");
    }

private slots:
    void initTestCase()
    {
        // Listening comes first because the deployment file records the server's host and port
        // along with its certificates.
        QVERIFY(server.listen());
        deployment = SimulatorDeployment::write(dir.path(), server.certificates(), server.hostPort());
        QVERIFY(!deployment.isEmpty());
    }

    void init()
    {
        QZTestWorld::reset();
        QString error;
        QVERIFY2(QZ_DeploymentConfig::shared().loadFile(deployment, &error), qPrintable(error));
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        // The table is a member that survives from test to test, so it is emptied before the
        // commands are registered again.
        table.clear();
        QZ_SocketCommandRegistry::registerAll(table);
        fixture = std::make_unique<SettingsCommandFixture>();
        words = std::make_unique<DevServerSettingsWords>(server);
        QZ_SocketPackageSender::setSink({}); // the real way out: the shared engine

        QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
        // The table is handed over before connecting, so that parsers are in place for the first
        // message that arrives.
        engine->setCommandTable(&table);
        engine->connectSocket();
        // Both ends are awaited: the engine must report itself connectable and the server must
        // have counted the client. A test that opens with a push, such as
        // everyPushWordReachesItsParser(), needs the second condition.
        QTRY_VERIFY(engine->getSocketConnectable());
        QVERIFY(server.waitForClients(1));
    }

    void cleanup()
    {
        // The engine goes first, while the table and fixture it works with still exist. Dropping
        // connections and clearing the received words then keeps the next test's waitForClients()
        // and waitForWord() from being satisfied by leftovers.
        QZ_SocketEngine::destoryShareSocket();
        server.dropConnections();
        server.clearReceived();
        fixture.reset();
    }

    // Both switches are answered under the word ACM and differ only by id, 8009 for the first and
    // 8010 for the second. The second wait therefore names its id; without it, the first reply
    // still in the list would satisfy the wait at once.
    void immediateCommand()
    {
        QVERIFY(QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(true, kDemoWatch));
        QTRY_VERIFY(hasPosted("ACM"));
        QCOMPARE(lastPosted("ACM"), SettingsCommandFixture::json(R"({"cmd":"ACM","id":8009,"para":{"status":"0","imei":"{imei}"}})").toMap());
        QCOMPARE(words->state(kDemoWatch).value("beltSwh"), QVariant(1));

        // A watch the server does not know is offline: the reply's message is rewritten and shown.
        QVERIFY(QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImei(true, "860000000000999"));
        QTRY_VERIFY(hasPosted("ACM", 8010));
        QCOMPARE(lastPosted("ACM").value("para").toMap().value("msg"), QVariant("该手表不在线"));
        QCOMPARE(notifier.shownOfKind("alert").value(0).text, QString("该手表不在线"));
    }

    // The push P_SMS_LOC is posted under the reply's word R_S_SMS_LOC, so only the id separates
    // them: 8075 for the reply, 8076 for the push.
    void smsLocationReplyAndPush()
    {
        QVERIFY(QZ_SocketFeeAlertNet::socketPackageSetSmsLocWithFlag(kDemoWatch, 1));
        QTRY_VERIFY(hasPosted("R_S_SMS_LOC", 8075));
        QCOMPARE(lastPosted("R_S_SMS_LOC").value("para").toMap().value("status"), QVariant("0"));

        words->push("P_SMS_LOC", kDemoWatch);
        QTRY_VERIFY(hasPosted("R_S_SMS_LOC", 8076));
        QCOMPARE(setting(kDemoWatch, "smsSwh"), QVariant(1));
    }

    void feeQueryIsAnsweredByPush()
    {
        QVERIFY(QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(kDemoWatch, "1"));
        // Only the push is awaited; the reply is then read without a wait, so the test also relies
        // on R_Q_TARIFFS having been posted before P_TARIFFS.
        QTRY_VERIFY(hasPosted("P_TARIFFS"));
        QCOMPARE(lastPosted("R_Q_TARIFFS").value("para").toMap().value("status"), QVariant("0"));
        QCOMPARE(QZ_GlobalData::shareQZData()->getDeviceLastChargeContentWithType(kDemoWatch, 1).toMap().value("result"),
                 QVariant("本月剩余流量1.2GB"));
    }

    void silentPeriodsThroughTheRequestIds()
    {
        const QVariantList periods{QVariantMap{{"muteBg", "0930"}, {"muteEd", "1015"}, {"index", "0"}, {"enabled", 1}}};
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8044}, {"cmd", "S_MUTE_RANGE"}, {"para", QVariantMap{{"imei", kDemoWatch}, {"mrs", periods}}}}));
        QTRY_VERIFY(hasPosted("R_S_MUTE_RANGE"));
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8045}, {"cmd", "Q_MUTE_RANGE"}, {"para", QVariantMap{{"imei", kDemoWatch}}}}));
        QTRY_VERIFY(hasPosted("R_Q_MUTE_RANGE"));
        QCOMPARE(lastPosted("R_Q_MUTE_RANGE").value("para").toMap().value("mrs"),
                 SettingsCommandFixture::json(R"([{"muteBg":"0930","muteEd":"1015","index":"0","enabled":1}])"));
        // The cache keeps another form than the posted reply: index "0" becomes no 1, and "0930"
        // and "1015" are joined into the range "09301015".
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(kDemoWatch),
                 SettingsCommandFixture::json(R"([{"no":1,"enabled":1,"range":"09301015"}])"));
    }

    void clockModeReplyAndPush()
    {
        QVERIFY(QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode(kDemoWatch, false));
        QTRY_VERIFY(hasPosted("R_SET_TIME_MODE", 8099));
        QCOMPARE(setting(kDemoWatch, "hourTime24"), QVariant(0));
        QCOMPARE(words->state(kDemoWatch).value("hourTime24"), QVariant(0));

        QVERIFY(QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode(kSecondWatch, true));
        // Waits for the server's state rather than the reply, so that the push below is sent only
        // after the new mode has been stored.
        QTRY_COMPARE(words->state(kSecondWatch).value("hourTime24"), QVariant(1));
        words->push("P_TM", kSecondWatch);
        QTRY_VERIFY(hasPosted("P_TM"));
        QCOMPARE(setting(kSecondWatch, "hourTime24"), QVariant(1));
    }

    void weeklyWorkModeForEveryWatch()
    {
        QVERIFY(QZ_SocketWatchTC::packageNewSetQueryWorkMode({{"imei", kDemoWatch}, {"mode", 2}, {"interval", 3600}}));
        QTRY_VERIFY(hasPosted("R_S_WORK_MODE_HV", 8103));
        QVERIFY(QZ_SocketWatchTC::packageNewQueryWorkMode(""));
        QTRY_VERIFY(hasPosted("R_Q_WORK_MODE_HV", 8102));
        QCOMPARE(lastPosted("R_Q_WORK_MODE_HV").value("para").toMap().value("sets").toList().size(),
                 server.world().boundImeis().size()); // every bound watch of the world
        QCOMPARE(setting(kDemoWatch, "locMode"), QVariant(2));
        QCOMPARE(setting(kDemoWatch, "locInterval"), QVariant(3)); // 60 s on the watch: the 3-minute floor
        QCOMPARE(setting(kSecondWatch, "locInterval"), QVariant(10));

        // The full-day form's reply is dropped.
        fixture->posted.clear();
        QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", kDemoWatch}, {"productId", "p3902"}, {"sVer", "sv5_1"}}});
        QVERIFY(QZ_SocketWatchTC::packageSetFullTimeContinueLoc(kDemoWatch));
        QVERIFY(server.waitForWord("S_WORK_MODE_HV"));
        QVERIFY(QZ_SocketWatchTC::packageQueryWorkmodeData(kDemoWatch)); // a later reply proves the earlier one was read
        QTRY_VERIFY(hasPosted("R_Q_WORK_MODE"));
        QVERIFY(lastPosted("R_S_WORK_MODE_HV").isEmpty());
    }

    // The target is set by wearer id 5001 but queried by IMEI, so reading back 9000 shows that
    // both keys lead to the same watch. The daily activity record must then report the same
    // target.
    void stepTargetThroughTheRequestIds()
    {
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8048}, {"cmd", "S_ACT_CFG"}, {"para", QVariantMap{{"wearID", 5001}, {"targetSteps", 9000}}}}));
        QTRY_VERIFY(hasPosted("R_S_ACT_CFG"));
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8049}, {"cmd", "G_ACT_CFG"}, {"para", QVariantMap{{"imei", kDemoWatch}}}}));
        QTRY_VERIFY(hasPosted("R_G_ACT_CFG"));
        QCOMPARE(lastPosted("R_G_ACT_CFG").value("para").toMap().value("targetSteps"), QVariant(9000));

        QVERIFY(QZ_SocketActivity::socketPackageGetTodayActivityWithToday(5001, QZ_Clock::now().toString("yyyyMMdd")));
        QTRY_VERIFY(hasPosted("R_G_DAILY_ACTIVITY", 8051));
        // value(0) on an empty list gives an invalid QVariant, so a reply without activities fails
        // the comparisons below instead of reading out of range.
        const QVariantMap today = lastPosted("R_G_DAILY_ACTIVITY").value("para").toMap().value("activitys").toList().value(0).toMap();
        QCOMPARE(today.value("targetSteps"), QVariant(9000));
        QCOMPARE(today.value("steps"), QVariant(3120));
    }

    void healthSettingsAndSleepHistory()
    {
        QVERIFY(QZLL_SocketSetting::packageLLSocketSaveSitAlarm({{"imei", kDemoWatch}, {"sitHourEnable", "1"}, {"sitHourInterval", "45"}}));
        QTRY_VERIFY(hasPosted("AM_SLS_YN"));
        QVERIFY(QZLL_SocketSetting::packageLLSocketQuerySetting(kDemoWatch));
        QTRY_VERIFY(hasPosted("AM_QS_YN"));
        const QVariantMap settings = lastPosted("AM_QS_YN").value("para").toMap().value("content").toMap();
        QCOMPARE(settings.value("sitHourInterval"), QVariant("45"));
        // Compared as a QVariant so that a missing id fails; toInt() would turn a missing id into
        // the expected 0.
        QCOMPARE(lastPosted("AM_QS_YN").value("id"), QVariant(0));

        QVERIFY(QZLL_SocketSetting::packageLLSocketQuerySleepHistory({{"imei", kDemoWatch}}));
        QTRY_VERIFY(hasPosted(QZLL_SocketSetting::kSleepHistoryReplyWord));
        QCOMPARE(lastPosted(QZLL_SocketSetting::kSleepHistoryReplyWord).value("para").toMap().value("content").toList().size(), 1);

        words->push("PM_SLS_YN", kDemoWatch);
        QTRY_VERIFY(hasPosted("PM_SLS_YN"));
        QCOMPARE(notifier.shownOfKind("alert").value(0).text, QString("宝贝已经坐了很久了,该起来活动一下"));
    }

    void everyPushWordReachesItsParser()
    {
        for (const QString &word : DevServerSettingsWords::pushWords())
            words->push(word, kDemoWatch);
        // SEND_GAME_STATUS posts nothing but stores the watch's game record.
        QTRY_VERIFY(!QZ_SocketSetTracker::getLocalGameStatus(kDemoWatch).isEmpty());
        // Since one word posts nothing, the expected count is one less than the number of words
        // pushed. Reaching it also means the other parsers have run, so the cached settings below
        // can be read without waiting.
        QTRY_COMPARE(fixture->posted.size(), DevServerSettingsWords::pushWords().size() - 1);
        QCOMPARE(setting(kDemoWatch, "ring_mode"), QVariant("1"));
        QCOMPARE(setting(kDemoWatch, "sleepPeriod"), QVariant("22000630"));
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(kDemoWatch).toList().value(0).toMap().value("week"), QVariant("1111100"));
    }
};

QZ_TEST_REGISTER(TstSettingsRoundTrip)
#include "tst_settingsroundtrip.moc"
