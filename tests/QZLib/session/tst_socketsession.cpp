#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_Preferences.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "RecordingHomeSchoolQuery.h"
#include "SimulatorDeployment.h"

#include <QTemporaryDir>

// The login sequence and the account and binding commands against the simulated device server,
// over verified TLS on 127.0.0.1, with the demo account (DevServerWorld::demo()). The network
// runs on the event loop; the session's follow-up delays and the engine's reconnect run on
// virtual time.
class TstSocketSession : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    QString mDeployment;
    DevServer mServer;
    DevServerAccountWords *mWords = nullptr;
    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    QZ_MemorySecretStore &mSecrets = QZTestWorld::secrets();
    RecordingHomeSchoolQuery mHomeSchool;

    QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    QZ_SocketEngine *engine() { return QZ_SocketEngine::shareQZSocket(); }

    void saveDemoCredentials(const QString &password = "demo1234")
    {
        QZ_Preferences::standard().setValue("qz_loginName", "13800000000");
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        QZ_Preferences::standard().setValue("qz_loginType", 1);
        mSecrets.writeSecret("qz_loginPassword", password, {});
    }

    // What the session sent, without heartbeats and this test's markers.
    QStringList sessionWords() const
    {
        QStringList words;
        for (const DevServerFrame &frame : mServer.receivedFrames())
            if (!frame.isHeartbeat() && frame.word() != "MARK")
                words << frame.word();
        return words;
    }

    // Lets a follow-up delay pass: the word goes out at its end, not a millisecond before.
    void passFollowUpDelay(const QString &word)
    {
        const int sent = mServer.countOf(word);
        QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs - 1);
        QZ_SocketPackageSender::send("MARK");
        QVERIFY(mServer.waitForWordCount("MARK", mServer.countOf("MARK") + 1)); // all sent before it are in
        QCOMPARE(mServer.countOf(word), sent);
        QZ_Timing::advance(1);
        QVERIFY(mServer.waitForWordCount(word, sent + 1));
    }

    // After an accepted login reply: the wearer list a second later, the latest data a second
    // after the list's reply (each list read also asks the home-school manager).
    void runStepsAfterLogin()
    {
        const qsizetype listsRead = mHomeSchool.queries.size();
        passFollowUpDelay("Q_WEARER");
        QTRY_COMPARE(mHomeSchool.queries.size(), listsRead + 1);
        passFollowUpDelay("Q_TLD");
    }

    void logInWithDemoAccount()
    {
        saveDemoCredentials();
        data()->autoLogin();
        QTRY_VERIFY_WITH_TIMEOUT(data()->mLoginSuccess, QZTest::kEventMsecs); // the first handshake loads the system CAs
        runStepsAfterLogin();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mServer.listen());
        mDeployment = SimulatorDeployment::write(mDir.path(), mServer.certificates(), mServer.hostPort());
        QVERIFY(!mDeployment.isEmpty());
        mWords = new DevServerAccountWords(mServer);
        mWords->setProduct("860000000000029", {{"productId", "p3708"}, {"sVer", "P3708_SV10"}, {"online", 1}});
    }

    void init()
    {
        QZTestWorld::reset();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(mDeployment));
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        mHomeSchool.queries.clear();
        mServer.clearReceived();
        QZ_SocketCommandRegistry::registerAll(QZ_SocketCommandTable::shared());
        QZ_SocketSession::install(QZ_SocketCommandTable::shared());
        QZ_SocketSession::setHomeSchoolQuery(&mHomeSchool);
    }

    void cleanup()
    {
        QZ_SocketEngine::destoryShareSocket();
        mServer.dropConnections();
    }

    void savedCredentialsLogInAndFetchTheWatchesInOrder()
    {
        logInWithDemoAccount();

        const QStringList words = sessionWords();
        // REQ; while its reply is read, the weekly locate-mode query; then the wearer list, each
        // watch's own queries as it joins the cache (places, fence, head image and weekly ranges of
        // the vq71; the same and wishes of the p3708; places, fence and head image of the vq18w)
        // and the latest data.
        QCOMPARE(words.mid(0, 16), (QStringList{"REQ", "Q_WORK_MODE_HV", "Q_WEARER", "Q_LOC_MARK", "G_ALERT_AREA",
                                                "G_WEARER_AVATAR", "Q_FORBID_RANGE", "Q_LOC_MARK", "G_ALERT_AREA",
                                                "G_WEARER_AVATAR", "Q_FORBID_RANGE", "Q_WISHES", "Q_LOC_MARK", "G_ALERT_AREA",
                                                "G_WEARER_AVATAR", "Q_TLD"}));
        QCOMPARE(QString::fromUtf8(mServer.receivedFrames().at(1).payload), QString("Q_WORK_MODE_HV&8102"));
        QVERIFY(engine()->isHeartbeatRunning());
        QCOMPARE(mHomeSchool.queries, QStringList{"|"});

        const QVariantList devices = data()->getTotalDeviceArray();
        QCOMPARE(devices.size(), 3);
        const QVariantMap first = data()->getOneDeviceInfoByImei("860000000000011");
        QCOMPARE(first.value("wearName").toString(), QString("小明"));
        QCOMPARE(first.value("wearID").toString(), QString("5001"));
        QCOMPARE(first.value("productId").toString(), QString("vq71")); // from the login reply
        QCOMPARE(data()->getOneDeviceInfoByImei("860000000000029").value("productId").toString(), QString("p3708"));
        QCOMPARE(data()->mLoginUidStr, QString("10001"));
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("860000000000011"));
        QCOMPARE(mNotifier.visibleBusyCount(), 0);

        // The login line as the server received it.
        const QString line = QString::fromUtf8(mServer.receivedFrames().first().payload);
        QVERIFY2(line.startsWith("REQ&1&1.0.2&13800000000&demo1234&iOS "), qPrintable(line));
        QVERIFY(line.endsWith("&cn&nimbrose&&amap"));
    }

    void everyReconnectWhileLoggedInRepeatsTheSequence()
    {
        logInWithDemoAccount();
        mServer.clearReceived();
        mServer.dropConnections();
        QTRY_VERIFY(!engine()->isHeartbeatRunning()); // the engine saw the link go
        QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(engine()->isHeartbeatRunning(), QZTest::kEventMsecs); // logged in again
        runStepsAfterLogin();
        const QStringList words = sessionWords();
        QCOMPARE(words.value(0), QString("REQ"));
        QVERIFY(words.indexOf("Q_WEARER") > 0 && words.indexOf("Q_TLD") > words.indexOf("Q_WEARER"));
        QCOMPARE(data()->getTotalDeviceArray().size(), 3);
    }

    void aRefusedLoginClearsTheCredentialsAndShowsTheMessage()
    {
        saveDemoCredentials("wrong");
        data()->autoLogin();
        QVERIFY(mServer.waitForWord("REQ", 5000));
        QTRY_COMPARE(mNotifier.shownOfKind("alert").size(), 1);
        QCOMPARE(mNotifier.shownOfKind("alert").first().text, QString("密码错误"));
        QVERIFY(!data()->mLoginSuccess);
        QCOMPARE(data()->mUserNameStr, QString());
        QCOMPARE(data()->mPasswordStr, QString());
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    void aPasswordHoldingAnAmpersandIsNeverSent()
    {
        data()->mUserNameStr = "13800000000";
        data()->mPasswordStr = "demo&1234";
        data()->socketCall_login("test");
        QTRY_COMPARE(mNotifier.shownOfKind("alert").size(), 1);
        QVERIFY(engine()->getSocketConnectable());
        QCOMPARE(mServer.countOf("REQ"), 0);
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    void bindAWatchByItsCodeThenUnbindIt()
    {
        logInWithDemoAccount();
        const QString imei = "860000000000037";
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8018}, {"cmd", "G_TRACKER_VALIDATION_CODE"}, {"para", QVariantMap{{"imei", imei}}}}));
        QTRY_VERIFY(!mWords->watchCode(imei).isEmpty());
        const QVariantMap form{{"relationShipPic", 1}, {"mobile", "13900000003"}, {"birthDay", "20190101"},
                               {"weight", 20},        {"markPicID", 0},          {"imei", imei},
                               {"height", 110},       {"relationShip", 1},       {"userMobile", "13800000000"},
                               {"gender", 1},         {"wearName", "小刚"}};
        data()->setMNewDeviceInfo(form);
        QVERIFY(QZ_SocketPackageSender::sendRecord(
                    {{"id", 8020}, {"cmd", "C_WEARER"}, {"para", QVariantMap{{"validationCode", mWords->watchCode(imei)}, {"wearer", form}}}}));
        QTRY_VERIFY(data()->hasConnectThisDevive(imei));
        QVERIFY(mServer.waitForWord("Q_TRACKER_INFO", 5000));
        QVERIFY(mServer.waitForWordCount("Q_TLD", 2, 5000)); // this watch's latest data
        QVERIFY(mServer.waitForWord("Q_MUTE_RANGE", 5000));
        const QString wearId = data()->getOneDeviceInfoByImei(imei).value("wearID").toString();
        QVERIFY(!wearId.isEmpty());
        QTRY_COMPARE(data()->getOneDeviceInfoByImei(imei).value("productId").toString(), QString("vq71"));

        // The screen already shows another watch when the unbind reply comes: the named one goes.
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8023}, {"cmd", "D_WEARER"}, {"para", QVariantMap{{"wearID", wearId}}}}));
        data()->setMNewDeviceInfo(data()->getOneDeviceInfoByImei("860000000000011"));
        QTRY_VERIFY(!data()->hasConnectThisDevive(imei));
        QCOMPARE(data()->getTotalDeviceArray().size(), 3);
        QCOMPARE(mNotifier.shownOfKind("toast").size(), 1);
    }

    void aPasswordChangeForgetsTheSavedPassword()
    {
        logInWithDemoAccount();
        QVERIFY(mSecrets.contains("qz_loginPassword"));
        QVERIFY(QZ_SocketPackageSender::sendRecord(
                    {{"id", 8003}, {"cmd", "U_PASSWORD"}, {"para", QVariantMap{{"oldPassword", "demo1234"}, {"newPassword", "new5678"}}}}));
        QTRY_VERIFY(!mSecrets.contains("qz_loginPassword"));
        QVERIFY(!QZ_Preferences::standard().boolValue("qz_autoLogin"));
        QVERIFY(mServer.world().authenticate("13800000000", "new5678").has_value());
        mServer.world().updateAccount({"10001", "13800000000", "demo1234", "demo-token-10001",
                                       mServer.world().account("13800000000")->imeis, {}});
    }

    void aSimChangeAsksForTheWearerListAgain()
    {
        logInWithDemoAccount();
        const int before = mServer.countOf("Q_WEARER");
        mServer.push("TRACKER_CHANGED_SIM&860000000000011");
        QVERIFY(mServer.waitForWordCount("Q_WEARER", before + 1, 5000));
    }
};

QZ_TEST_REGISTER(TstSocketSession)
#include "tst_socketsession.moc"
