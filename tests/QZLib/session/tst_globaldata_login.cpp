/*
 * Drives the login side of QZ_GlobalData and watches its effects through doubles: a socket that
 * records calls as text, a notifier that counts busy indicators and a secret store in memory. The
 * tests follow a login from saved credentials or an account service reply to the device server's
 * connect or login call, then through the accepted token to what is saved for the next launch.
 * QZ_GlobalData, the preferences and the deployment are shared objects, so init resets the test
 * world and installs a fresh socket state before each row.
 */
#include "AccountServiceSimulator.h"
#include "DevServerCertificates.h"
#include "GlobalDataDoubles.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketSession.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Preferences.h"
#include "QZ_Reachability.h"
#include "QZ_SystemConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

class TstGlobalDataLogin : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    QZ_MemorySecretStore &mSecrets = QZTestWorld::secrets();
    // Stays at one address for all tests: init assigns a new value over it and installs the same
    // pointer again. A login is recorded as "login:name:password", a connection attempt as
    // "connect".
    RecordingSessionSocket mSocket;

    // Fetched anew on each use, because some tests destroy the shared object halfway; a pointer
    // kept from before would dangle.
    QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }

    // An empty password is not written at all, so that row stands for a missing entry and not for
    // an empty one. The name is written even when empty.
    void saveCredentials(const QString &name, const QString &password, bool autoLogin)
    {
        QZ_Preferences::standard().setValue("qz_loginName", name);
        QZ_Preferences::standard().setValue("qz_autoLogin", autoLogin);
        if (!password.isEmpty())
            mSecrets.writeSecret("qz_loginPassword", password, {});
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mSocket = RecordingSessionSocket();
        QZ_SocketSession::setSessionSocket(&mSocket);
    }

    void deviceServerLoginGate_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("busy");
        // The host is reachable and connected here, so the empty trigger alone must stop the
        // login.
        QTest::newRow("empty trigger") << "" << true << true << QStringList() << 0;
        QTest::newRow("host unreachable") << "test" << false << true << QStringList() << 0;
        QTest::newRow("connected: login line") << "test" << true << true << QStringList{"login:guardian:pw1"} << 1;
        // Only the connection is started in this call; no login line goes out yet, though the busy
        // indicator is already up.
        QTest::newRow("not connected: connect") << "12345" << true << false << QStringList{"connect"} << 1;
    }

    void deviceServerLoginGate()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, reachable);
        QFETCH(bool, connected);
        mSocket.reachable = reachable;
        mSocket.connected = connected;
        data()->mUserNameStr = "guardian";
        data()->mPasswordStr = "pw1";
        data()->socketCall_login(trigger);
        // QTEST fetches the expected value from the column of that name, which is why calls and
        // busy have no QFETCH above.
        QTEST(mSocket.calls, "calls");
        QTEST(mNotifier.visibleBusyCount(), "busy");
    }

    void twoLoginsInARowLeaveOneBusyIndicator()
    {
        mSocket.connected = true;
        data()->socketCall_login("test");
        data()->socketCall_login("test");
        QCOMPARE(mNotifier.visibleBusyCount(), 1);
        // Both logins asked for an indicator, yet one was visible: the second took the place of
        // the first, and a single success is enough to clear it.
        QCOMPARE(mNotifier.shownOfKind("busy").size(), 2);
        data()->loginSuccessWithToken("tok");
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    void autoLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<QVariant>("loginType");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("typeAfter");
        // The saved type is 2 while a fresh object starts with 1, so typeAfter tells whether the
        // saved value was read: 2 when the login goes ahead, 1 when it is given up.
        QTest::newRow("saved and on") << "guardian" << "pw1" << true << QVariant(2)
                                      << QStringList{"connect"} << 2;
        QTest::newRow("automatic login off") << "guardian" << "pw1" << false << QVariant(2) << QStringList() << 1;
        QTest::newRow("no saved password") << "guardian" << "" << true << QVariant(2) << QStringList() << 1;
        QTest::newRow("no saved name") << "" << "pw1" << true << QVariant(2) << QStringList() << 1;
        // An invalid QVariant means the preference is never written. The login still goes ahead,
        // and the type becomes 0 instead of staying at its start value 1.
        QTest::newRow("login type missing reads 0") << "guardian" << "pw1" << true << QVariant()
                                                   << QStringList{"connect"} << 0;
    }

    void autoLogin()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, autoLogin);
        QFETCH(QVariant, loginType);
        QFETCH(QStringList, calls);
        QFETCH(int, typeAfter);
        saveCredentials(name, password, autoLogin);
        if (loginType.isValid())
            QZ_Preferences::standard().setValue("qz_loginType", loginType);
        // Leftovers of an earlier session. The token and uid must be emptied in every row; the
        // name and password are either replaced by the saved ones or emptied too.
        data()->mUserNameStr = "previous";
        data()->mPasswordStr = "previous";
        data()->mLoginTokenStr = "previous";
        data()->mLoginUidStr = "previous";

        data()->autoLogin();

        // The fresh socket is not connected, so a login that goes ahead shows up as "connect" and
        // not as a login line.
        QCOMPARE(mSocket.calls, calls);
        QCOMPARE(data()->mLoginType, typeAfter);
        QCOMPARE(data()->mLoginTokenStr, QString());
        QCOMPARE(data()->mLoginUidStr, QString());
        if (calls.isEmpty()) {
            QCOMPARE(data()->mUserNameStr, QString());
            QCOMPARE(data()->mPasswordStr, QString());
        } else {
            QCOMPARE(data()->mUserNameStr, name);
            QCOMPARE(data()->mPasswordStr, password);
        }
    }

    void acceptedLoginIsSavedAndARestartLogsInAgain()
    {
        mSocket.connected = true;
        data()->mUserNameStr = "guardian";
        // The ampersand checks that the password comes back unchanged from the store and in the
        // login line.
        data()->mPasswordStr = "s3cret&pw";
        data()->mLoginType = 3;
        data()->loginSuccessWithToken("token-1");

        QVERIFY(data()->mLoginSuccess);
        QCOMPARE(data()->mLoginTokenStr, QString("token-1"));
        QZ_Preferences &prefs = QZ_Preferences::standard();
        QCOMPARE(prefs.stringValue("qz_loginName"), QString("guardian"));
        QVERIFY(prefs.boolValue("qz_autoLogin"));
        QCOMPARE(prefs.intValue("qz_loginType"), 3);
        // The password sits in the secret store and nowhere in the preferences.
        QCOMPARE(mSecrets.secret("qz_loginPassword"), QString("s3cret&pw"));
        QVERIFY(!prefs.contains("qz_loginPassword"));
        QVERIFY(data()->hasAutoLoginCredentials());

        QZ_GlobalData::destoryData(); // a restart: only the preferences and the keyring remain
        // The new object starts with type 1, so the 3 found after autoLogin can only come from the
        // preferences.
        QCOMPARE(data()->mLoginType, 1);
        QVERIFY(!data()->mLoginSuccess);
        QZ_SocketSession::setSessionSocket(&mSocket);
        data()->autoLogin();
        // The socket double is still marked as connected from the first half, so the login line is
        // sent without a connect before it.
        QCOMPARE(mSocket.calls.last(), QString("login:guardian:s3cret&pw"));
        QCOMPARE(data()->mLoginType, 3);
    }

    void withoutAKeyringThePasswordIsNotKeptAndThatIsLoggedOnce()
    {
        mSecrets.setAvailable(false);
        int reports = 0;
        // A Qt message handler is a plain function pointer, so its lambda cannot capture; the
        // static pointer gives it a way to the local count.
        static int *counter = nullptr;
        counter = &reports;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                                                    const QString &message) {
            if (message.contains("No keyring answered"))
                ++*counter;
        });
        data()->mUserNameStr = "guardian";
        data()->mPasswordStr = "pw1";
        data()->loginSuccessWithToken("t");
        // The second accepted login meets the same missing keyring but must not log it again.
        data()->loginSuccessWithToken("t");
        // Put back before the checks: a failed QCOMPARE returns at once and would leave a handler
        // installed that counts through a pointer to a local variable that is gone.
        qInstallMessageHandler(previous);

        QCOMPARE(reports, 1);
        QVERIFY(!mSecrets.contains("qz_loginPassword"));
        // With no password kept, the automatic login flag must be off as well, so that the next
        // launch does not try.
        QVERIFY(!QZ_Preferences::standard().boolValue("qz_autoLogin"));
        QVERIFY(!data()->hasAutoLoginCredentials());
        data()->autoLogin();
        QVERIFY(mSocket.calls.isEmpty());
    }

    void forgettingThePasswordEndsAutomaticLogin()
    {
        data()->mUserNameStr = "guardian";
        data()->mPasswordStr = "pw1";
        data()->loginSuccessWithToken("t");
        QVERIFY(mSecrets.contains("qz_loginPassword"));

        data()->forgetSavedPassword();

        QVERIFY(!mSecrets.contains("qz_loginPassword"));
        QVERIFY(!QZ_Preferences::standard().boolValue("qz_autoLogin"));
        // A start value that is not empty tells a callback given an empty password from one that
        // never ran. The comparison follows directly, so the answer has to come inside the call.
        QString readBack = "unset";
        data()->readSavedPassword([&](const QString &password) { readBack = password; });
        QCOMPARE(readBack, QString());
        data()->autoLogin();
        QVERIFY(mSocket.calls.isEmpty());
    }

    void accountServiceLoginReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("verifyKey");
        QTest::addColumn<QString>("postedUid");
        QTest::addColumn<QStringList>("calls");
        // Qt Test calls a data function before init runs for its rows, so this key is read from
        // the deployment as it stands at that moment.
        const QString builtIn = QZ_DeploymentConfig::shared().httpVerifyKey();
        QTest::newRow("ret -107 renews the key") << QByteArray(R"({"ret":-107,"key":"NewKey0123456789NewKey0123456789"})")
                                                 << "NewKey0123456789NewKey0123456789" << "" << QStringList();
        QTest::newRow("ret -107 without key") << QByteArray(R"({"ret":-107})") << builtIn << "" << QStringList();
        QTest::newRow("ret 0 empty uid") << QByteArray(R"({"ret":0,"uid":""})") << builtIn << "" << QStringList();
        QTest::newRow("ret 0 with uid") << QByteArray(R"({"ret":0,"uid":"U77"})") << builtIn << "U77"
                                        << QStringList{"login:guardian:pw1"};
        // The reply carries a uid, but with a ret other than 0 it must be neither posted nor used
        // for a login.
        QTest::newRow("other ret") << QByteArray(R"({"ret":3,"uid":"U77"})") << builtIn << "" << QStringList();
        QTest::newRow("not JSON") << QByteArray("<html>") << builtIn << "" << QStringList();
    }

    void accountServiceLoginReply()
    {
        QFETCH(QByteArray, body);
        mSocket.connected = true;
        data()->mUserNameStr = "guardian";
        data()->mPasswordStr = "pw1";
        data()->mLoginType = 2;
        QString postedUid;
        QVariant postedObject;
        QObject observer;
        // The checks below do not wait, so the notification has to arrive while the reply is being
        // handled.
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "UserLoginInfo", [&](const QZ_Notification &n) {
            postedUid = n.userInfo.value("Uid").toString();
            postedObject = n.object;
        });
        // An indicator must be up beforehand, or the check that a reply without a login hides it
        // would pass without proving anything.
        data()->showLoginHud();

        data()->loginForUid_requestFinished(body);

        QTEST(data()->mHttpVerifyKey, "verifyKey");
        QTEST(postedUid, "postedUid");
        QTEST(mSocket.calls, "calls");
        // A posted uid comes with the login type, 2, as the notification's object. The indicator
        // is checked only in the other rows, since here the device server login that follows shows
        // a busy state of its own.
        if (!postedUid.isEmpty())
            QCOMPARE(postedObject.toString(), QString("2"));
        else
            QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    // The whole path over a real connection: the account service's uid reply must lead to the
    // device server login without further help.
    void loginThroughTheAccountServiceStartsTheDeviceServerLogin()
    {
        AccountServiceSimulator service;
        QVERIFY(service.start());
        service.setVerifyKey(QZ_DeploymentConfig::shared().httpVerifyKey());
        QTemporaryDir dir;
        const QString path = dir.filePath("deployment.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written after the service has started, because the host entry needs the port it listens
        // on. Client and service get the same verify key, which the checksum test below depends
        // on.
        file.write(QJsonDocument(QJsonObject{{"hosts", QJsonObject{{"A1", QString("127.0.0.1:%1").arg(service.port())}}},
                                             {"caFile", DevServerCertificates::sharedCaFile()},
                                             {"httpVerifyKey", service.verifyKey()}})
                       .toJson());
        // Closing flushes the buffered text to disk; loadFile could otherwise read an incomplete
        // file.
        file.close();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(path));
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        service.scriptReply(2, QJsonObject{{"ret", 0}, {"uid", "U5"}});
        mSocket.connected = true;
        data()->mUserNameStr = "guardian";
        data()->mPasswordStr = "pw1";

        data()->httpCall_LoginForUUIDWithPass("guardian", "pw1");
        // Checked before the event loop runs, so the indicator must appear with the call and not
        // with the reply.
        QCOMPARE(mNotifier.visibleBusyCount(), 1);
        QTRY_COMPARE(mSocket.calls, QStringList{"login:guardian:pw1"});

        QCOMPARE(service.received().size(), 1);
        QCOMPARE(service.received().first().opt(), 2);
        QVERIFY(service.received().first().crcValid);
        QZ_Reachability::shared()->setForcedReachable(false);
        data()->httpCall_LoginForUUIDWithPass("guardian", "pw1"); // offline: nothing at all
        QCOMPARE(service.received().size(), 1);
    }

    void failedAccountServiceRequestOnlyHidesTheIndicator()
    {
        // Shown first, so that the count of 0 below proves it was hidden.
        data()->showLoginHud();
        data()->httpCall_requestFailed();
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
        QVERIFY(mSocket.calls.isEmpty());
    }

    void aFreshObjectAfterDestroyReadsItsStartValuesAgain()
    {
        data()->setMHttpVerifyKey("Changed");
        data()->setMDeviceTokenStr("abcdef0123");
        data()->mLoginSuccess = true;
        QZ_GlobalData::destoryData();
        QCOMPARE(data()->mHttpVerifyKey, QZ_DeploymentConfig::shared().httpVerifyKey());
        // The device token outlives the object, while the changed verify key is dropped for the
        // deployment's and the login state returns to its start values.
        QCOMPARE(data()->mDeviceTokenStr, QString("abcdef0123"));
        QVERIFY(!data()->mLoginSuccess);
        QCOMPARE(data()->mLoginType, 1);
        QCOMPARE(data()->mModelID, 0);
    }
};

QZ_TEST_REGISTER(TstGlobalDataLogin)
#include "tst_globaldata_login.moc"
