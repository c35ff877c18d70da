#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerDeployment.h"
#include "QZTest.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_MemorySecretStore.h"
#include "QZ_Preferences.h"
#include "QZ_Reachability.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_SecretStore.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "RecordingHomeSchoolQuery.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

// The login sequence and the account and binding commands against the simulated device server,
// over verified TLS on 127.0.0.1, with the demo account (DevServerWorld::demo()).
class TstSocketSession : public QObject {
    Q_OBJECT

    // A first handshake under the sanitizers (system CAs loaded) on a busy machine can take a
    // second: time runs at 1/5 here, so the 15 s connect time-out is 3 s, the 1 s follow-ups
    // 200 ms and the 10 s reconnect 2 s.
    static constexpr double kScale = 0.2;
    static constexpr int kFollowUpMs = 200;

    QTemporaryDir mDir;
    DevServer mServer;
    DevServerAccountWords *mWords = nullptr;
    QZ_RecordingNotifier mNotifier;
    QZ_MemorySecretStore mSecrets;
    RecordingHomeSchoolQuery mHomeSchool;
    QElapsedTimer mClock;
    QList<QPair<QString, qint64>> mArrivals; // word, milliseconds since the test began

    QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    QZ_SocketEngine *engine() { return QZ_SocketEngine::shareQZSocket(); }

    void saveDemoCredentials(const QString &password = "demo1234")
    {
        QZ_Preferences::standard().setValue("qz_loginName", "13800000000");
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        QZ_Preferences::standard().setValue("qz_loginType", 1);
        mSecrets.writeSecret("qz_loginPassword", password, {});
    }

    qint64 arrival(const QString &word, int occurrence = 1) const
    {
        int seen = 0;
        for (const auto &[w, at] : mArrivals)
            if (w == word && ++seen == occurrence)
                return at;
        return -1;
    }

    QStringList wordsAfterLogin() const
    {
        QStringList words;
        for (const auto &[word, at] : mArrivals)
            if (!word.isEmpty()) // heartbeats
                words << word;
        return words;
    }

    void logInWithDemoAccount()
    {
        saveDemoCredentials();
        data()->autoLogin();
        QVERIFY(mServer.waitForWord("Q_TLD", 15000));
        QTRY_VERIFY(data()->mLoginSuccess);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mServer.listen());
        const QString ca = mDir.filePath("ca.pem");
        QVERIFY(mServer.certificates().writeCaFile(ca));
        const QJsonObject base = DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json");
        const QString path = mDir.filePath("deployment.json");
        QVERIFY(DevServerDeployment::write(path, DevServerDeployment::make(base, mServer.hostPort(), ca, {})));
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(path));
        mWords = new DevServerAccountWords(mServer);
        mWords->setProduct("860000000000029", {{"productId", "p3708"}, {"sVer", "P3708_SV10"}, {"online", 1}});
        // One handshake before the tests: the first one loads the system CAs, which under the
        // sanitizers on a busy machine can outlast a connect time-out.
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        QZ_Reachability::shared()->setForcedReachable(true);
        QZ_Timing::setScale(1.0);
        engine()->connectSocket();
        QVERIFY(mServer.waitForClients(1, 30000));
        QZ_SocketEngine::destoryShareSocket();
        connect(&mServer, &DevServer::frameReceived, this, [this](const QByteArray &payload) {
            mArrivals.append({QString::fromUtf8(payload.left(payload.indexOf('&') < 0 ? payload.size()
                                                                                       : payload.indexOf('&'))),
                              mClock.elapsed()});
        });
    }

    void init()
    {
        QZ_Timing::setScale(kScale);
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        QZ_Reachability::shared()->setForcedReachable(true);
        mNotifier.clear();
        mSecrets.clear();
        QZ_Notifier::setInstance(&mNotifier);
        QZ_SecretStore::setInstance(&mSecrets);
        mHomeSchool.queries.clear();
        mServer.clearReceived();
        mArrivals.clear();
        mClock.start();
        QZ_SocketCommandTable::shared().clear();
        QZ_SocketCommandRegistry::registerAll(QZ_SocketCommandTable::shared());
        QZ_SocketSession::install();
        QZ_SocketSession::setHomeSchoolQuery(&mHomeSchool);
    }

    void cleanup()
    {
        QZ_SocketEngine::destoryShareSocket();
        mServer.dropConnections();
        QZ_Reachability::shared()->setForcedReachable(std::nullopt);
        QZ_GlobalData::destoryData();
        QZ_Preferences::standard().clear();
        QZ_Notifier::setInstance(nullptr);
    }

    void cleanupTestCase()
    {
        QZ_SocketCommandTable::shared().clear();
        QZ_DeploymentConfig::shared().loadDefaults();
        QZ_SystemConfig::resetShared();
    }

    void savedCredentialsLogInAndFetchTheWatchesInOrder()
    {
        logInWithDemoAccount();

        const QStringList words = wordsAfterLogin();
        // REQ; while its reply is read, the weekly locate-mode query; then the wearer list, each
        // watch's own queries as it joins the cache (places and weekly ranges of the vq71; places,
        // weekly ranges and wishes of the p3708) and the latest data.
        QCOMPARE(words.mid(0, 9), (QStringList{"REQ", "Q_WORK_MODE_HV", "Q_WEARER", "Q_LOC_MARK", "Q_FORBID_RANGE",
                                               "Q_LOC_MARK", "Q_FORBID_RANGE", "Q_WISHES", "Q_TLD"}));
        QCOMPARE(QString::fromUtf8(mServer.receivedFrames().at(1).payload), QString("Q_WORK_MODE_HV&8102"));
        QVERIFY(engine()->isHeartbeatRunning());
        // The wearer list waits 1 s after the login reply, the latest data 1 s after the list
        // (coarse timers may fire up to 5 % early).
        QVERIFY(arrival("Q_WEARER") - arrival("REQ") >= kFollowUpMs * 9 / 10);
        QVERIFY(arrival("Q_TLD") - arrival("Q_WEARER") >= kFollowUpMs * 9 / 10);
        QCOMPARE(mHomeSchool.queries, QStringList{"|"});

        const QVariantList devices = data()->getTotalDeviceArray();
        QCOMPARE(devices.size(), 2);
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
        mArrivals.clear();
        mServer.dropConnections();
        QVERIFY(mServer.waitForWord("Q_TLD", 10000));
        const QStringList words = wordsAfterLogin();
        QCOMPARE(words.value(0), QString("REQ"));
        QVERIFY(words.indexOf("Q_WEARER") > 0 && words.indexOf("Q_TLD") > words.indexOf("Q_WEARER"));
        QCOMPARE(data()->getTotalDeviceArray().size(), 2);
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
        engine()->socketSendNormalData({{"id", 8018}, {"cmd", "G_TRACKER_VALIDATION_CODE"}, {"para", QVariantMap{{"imei", imei}}}});
        QTRY_VERIFY(!mWords->watchCode(imei).isEmpty());
        const QVariantMap form{{"relationShipPic", 1}, {"mobile", "13900000003"}, {"birthDay", "20190101"},
                               {"weight", 20},        {"markPicID", 0},          {"imei", imei},
                               {"height", 110},       {"relationShip", 1},       {"userMobile", "13800000000"},
                               {"gender", 1},         {"wearName", "小刚"}};
        data()->setMNewDeviceInfo(form);
        engine()->socketSendNormalData(
            {{"id", 8020}, {"cmd", "C_WEARER"}, {"para", QVariantMap{{"validationCode", mWords->watchCode(imei)}, {"wearer", form}}}});
        QTRY_VERIFY(data()->hasConnectThisDevive(imei));
        QVERIFY(mServer.waitForWord("Q_TRACKER_INFO", 5000));
        QVERIFY(mServer.waitForWordCount("Q_TLD", 2, 5000)); // this watch's latest data
        QVERIFY(mServer.waitForWord("Q_MUTE_RANGE", 5000));
        const QString wearId = data()->getOneDeviceInfoByImei(imei).value("wearID").toString();
        QVERIFY(!wearId.isEmpty());
        QTRY_COMPARE(data()->getOneDeviceInfoByImei(imei).value("productId").toString(), QString("vq71"));

        // The screen already shows another watch when the unbind reply comes: the named one goes.
        engine()->socketSendNormalData({{"id", 8023}, {"cmd", "D_WEARER"}, {"para", QVariantMap{{"wearID", wearId}}}});
        data()->setMNewDeviceInfo(data()->getOneDeviceInfoByImei("860000000000011"));
        QTRY_VERIFY(!data()->hasConnectThisDevive(imei));
        QCOMPARE(data()->getTotalDeviceArray().size(), 2);
        QCOMPARE(mNotifier.shownOfKind("toast").size(), 1);
    }

    void aPasswordChangeForgetsTheSavedPassword()
    {
        logInWithDemoAccount();
        QVERIFY(mSecrets.contains("qz_loginPassword"));
        engine()->socketSendNormalData(
            {{"id", 8003}, {"cmd", "U_PASSWORD"}, {"para", QVariantMap{{"oldPassword", "demo1234"}, {"newPassword", "new5678"}}}});
        QTRY_VERIFY(!mSecrets.contains("qz_loginPassword"));
        QVERIFY(!QZ_Preferences::standard().boolValue("qz_autoLogin"));
        QVERIFY(mServer.world().authenticate("13800000000", "new5678").has_value());
        mServer.world().updateAccount({"10001", "13800000000", "demo1234", "demo-token-10001",
                                       mServer.world().account("13800000000")->imeis});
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
