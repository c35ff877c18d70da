/*
 * Checks the login that a host application makes with its own user name: the limits on the input,
 * the account derived from it, the registration of an unknown account and the codes handed back to
 * the host. A recording socket takes the place of the session's connection, so login() leaves just
 * a list of calls, and the tests post the server's replies themselves as notifications.
 * Registrations do travel, over HTTPS to a simulated account service. That service and the
 * deployment file pointing to it last for the whole class; the remaining state is renewed in init.
 */
#include "AccountServiceSimulator.h"
#include "DevServerCertificates.h"
#include "GlobalDataDoubles.h"
#include "QZTest.h"
#include "ShellFixture.h"
#include "QZ_SocketSession.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_HttpEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

class TstQZLibHostLogin : public QObject {
    Q_OBJECT

    ShellFixture fx;
    // The session is given a pointer to this member. init assigns a fresh value to it, which
    // empties the recorded calls while the address stays the same.
    RecordingSessionSocket mSocket;
    std::unique_ptr<AccountServiceSimulator> mServer;
    QTemporaryDir mDir;
    // Path of the file that initTestCase writes once and each init loads again.
    QString mDeployment;
    // Code and message of each call to the host's delegate. An empty list is a result too: it
    // shows that the host has been told nothing so far.
    QList<QPair<int, QString>> mResults;

    QZLib *lib() { return QZLib::shareQZ(); }

    void login(const QString &name, const QString &password)
    {
        lib()->qzlibSdkLoginWithPasswordWithEmailWithParentVCWithResultDelegate(
            name, password, QString(), fx.window.get(),
            [this](int code, const QString &message) { mResults << qMakePair(code, message); });
    }

    // Enters behind the socket with a reply that is already parsed. In these tests status "0" is a
    // good login, "E105" leads to a registration and "E102" is reported to the host.
    static void postAre(const QString &status, const QString &msg = QString())
    {
        QZ_SocketObject::postSocketReadNotification({{"cmd", "ARE"}, {"id", 0}, {"para", QVariantMap{{"status", status}, {"msg", msg}}}});
    }

private slots:
    void initTestCase()
    {
        // The service starts first because its port is part of the deployment written below.
        mServer = std::make_unique<AccountServiceSimulator>();
        QVERIFY(mServer->start());
        const QJsonObject root{{"hosts", QJsonObject{{"A1", QStringLiteral("127.0.0.1:%1").arg(mServer->port())}}},
                               {"caFile", DevServerCertificates::sharedCaFile()}};
        mDeployment = mDir.filePath("deployment.json");
        // The file object is local, so it is flushed and closed when this function returns, before
        // the first init reads the deployment.
        QFile file(mDeployment);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(root).toJson());
    }

    void cleanupTestCase() { mServer.reset(); }

    void init()
    {
        fx.setUp();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(mDeployment));
        QZ_SystemConfig::resetShared();
        mSocket = RecordingSessionSocket();
        mServer->clearReceived();
        mResults.clear();
        fx.registerScreens({QZ_FunctionId::LocationMap});
        lib(); // the facade's own automatic login finds no saved account
        // Installed last, after the facade has been created, because the tests compare the
        // complete list of calls and expect it to begin with their own login.
        QZ_SocketSession::setSessionSocket(&mSocket);
    }

    void cleanup() { fx.tearDown(); }

    void refusedInput_data()
    {
        // The lengths sit just outside the limits of 2 and 20. The ampersand is refused in a name
        // of allowed length; it is the character that separates the fields of the server's frames.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("one-character name") << "a" << "secret";
        QTest::newRow("name with ampersand") << "ab&c" << "secret";
        QTest::newRow("21-character password") << "ab" << QString(21, 'p');
        QTest::newRow("21-character name") << QString(21, 'n') << "secret";
    }

    void refusedInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        login(name, password);
        const QString message = "用户名为2-20个字符,字母区分大小写,请重新输入";
        // The delegate is called before login() returns, so there is nothing to wait for. Code 0
        // comes with the same message for a bad name and a bad password, and the alert repeats it.
        QCOMPARE(mResults, (QList<QPair<int, QString>>{{0, message}}));
        QCOMPARE(fx.alerts().size(), 1);
        QCOMPARE(fx.alerts().first().text, message);
        // Refused input must not reach the connection, though the configuration is already marked
        // as the SDK version by then.
        QVERIFY(mSocket.calls.isEmpty());
        QVERIFY(QZ_SystemConfig::shareSystemConfig()->isSDkVersion());
    }

    void acceptedInputDerivesTheAccount()
    {
        // Both values sit on a limit that is still accepted: two characters for the name, twenty
        // for the password.
        login("ab", QString(20, 'p'));
        QVERIFY(mResults.isEmpty());
        // The account's login name is the host's name behind a fixed prefix, so "ab" becomes
        // "nimbrose_ab".
        QCOMPARE(lib()->mSdkLoginId(), QStringLiteral("nimbrose_ab"));
        QCOMPARE(lib()->mSdkPassword(), QZ_HttpEngine::QZ_MD5("nimbrose_ab"));
        QCOMPARE(QZ_GlobalData::shareQZData()->mLoginType, 5);
        QCOMPARE(mSocket.calls, QStringList{"connect"});
    }

    void sameAccountWhileLoggedInOpensTheMap()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        // The stored user name is in its derived form, the one a new login is compared with. On a
        // match the map opens, id 2, with no new connection.
        data->setMUserNameStr("nimbrose_ab");
        data->setMPasswordStr(QZ_HttpEngine::QZ_MD5("nimbrose_ab"));
        login("ab", "whatever");
        QVERIFY(mSocket.calls.isEmpty());
        QCOMPARE(fx.created.size(), 1);
        QCOMPARE(fx.created.first()->functionId, 2);
    }

    // Follows the whole chain: first connection, reply E105, registration, second connection, good
    // reply, map. Each link is checked before the next reply is posted.
    void unknownAccountRegistersAndLogsIn()
    {
        login("newhost", "pw");
        QCOMPARE(mSocket.calls.size(), 1);
        postAre("E105");
        QTRY_COMPARE(mServer->received().size(), 1);
        const AccountServiceSimulator::Received posted = mServer->received().first();
        QVERIFY(posted.path.endsWith("/registration"));
        QCOMPARE(posted.field("loginName"), QStringLiteral("nimbrose_newhost"));
        QCOMPARE(posted.field("password"), QZ_HttpEngine::QZ_MD5("nimbrose_newhost"));
        QCOMPARE(posted.field("confirmPassword"), posted.field("password"));
        QCOMPARE(posted.field("source"), QStringLiteral("1"));
        // The prefix appears twice because the address is built from the login name, which already
        // carries it.
        QVERIFY(posted.field("email").startsWith("nimbrose_nimbrose_newhost@"));
        QCOMPARE(posted.opt(), -1);
        QVERIFY(posted.field("auth").isEmpty() && posted.field("info").isEmpty());
        // Registered: the account logs in again, and the next good reply opens the map.
        QTRY_COMPARE(mSocket.calls.size(), 2);
        // The recording socket brings no data, so the logged-in state and the watch are filled in
        // by hand. This comes before the good reply, which needs a watch to open the map for.
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        postAre("0");
        QCOMPARE(fx.created.size(), 1);
        // Success is shown by the map alone; the host's delegate is not called.
        QVERIFY(mResults.isEmpty());
        QCOMPARE(fx.notifier.visibleBusyCount(), 0);
    }

    void refusedRegistrationShowsTheMessage()
    {
        mServer->scriptReply(-1, QJsonObject{{"ret", 3}, {"msg", "用户已存在"}});
        login("taken", "pw");
        postAre("E105");
        QTRY_COMPARE(fx.alerts().size(), 1);
        QCOMPARE(fx.alerts().first().text, QStringLiteral("用户已存在"));
        // Gives a second connection the chance to show up, so that the count of one means the
        // refused registration did not lead to another login.
        QCoreApplication::processEvents();
        QCOMPARE(mSocket.calls.size(), 1);
    }

    // The host's first bound watch opens its map a second after the binding's reply.
    void firstBoundWatchOpensItsMap_data()
    {
        QTest::addColumn<int>("watches");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("opens");
        QTest::newRow("first watch") << 1 << "0" << true;
        QTest::newRow("second watch") << 2 << "0" << false;
        QTest::newRow("binding refused") << 1 << "E301" << false;
    }

    void firstBoundWatchOpensItsMap()
    {
        QFETCH(int, watches);
        QFETCH(QString, status);
        QFETCH(bool, opens);
        // Uses up the delay of the automatic login now; otherwise its timer could run out during
        // the advances below.
        QZ_Timing::advance(QZLib::kAutoLoginDelayMsecs); // the facade's own automatic login is over
        login("host", "pw");
        QVariantList devices{ShellFixture::watch("860000000000001", "vq71")};
        if (watches == 2) {
            QVariantMap second = ShellFixture::watch("860000000000002", "vq71");
            // The second watch needs a wearer id of its own to count as another watch.
            second["wearID"] = 8;
            devices << second;
        }
        // The watches are in the cache before the reply arrives, so the reply finds one or two of
        // them.
        ShellFixture::logIn(devices);
        QZ_SocketObject::postSocketReadNotification({{"cmd", "R_C_WEARER"}, {"id", 0}, {"para", QVariantMap{{"status", status}}}});
        // Pins the delay to the millisecond: nothing after 999, and the map once 1 more makes the
        // full second.
        QZ_Timing::advance(999);
        QVERIFY(fx.created.isEmpty());
        QZ_Timing::advance(1);
        QCOMPARE(fx.created.size(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(fx.created.first()->functionId, 2);
            QCOMPARE(fx.created.first()->device.value("imei").toString(), QStringLiteral("860000000000001"));
        }
    }

    void otherLoginFailureReportsCodeFive()
    {
        login("host", "pw");
        postAre("E102", "密码错误");
        // Code 5 passes the server's own message on to the host. Unlike refused input it raises no
        // alert, and unlike E105 it starts no registration.
        QCOMPARE(mResults, (QList<QPair<int, QString>>{{5, "密码错误"}}));
        QVERIFY(mServer->received().isEmpty());
        QVERIFY(fx.alerts().isEmpty());
    }
};

QZ_TEST_REGISTER(TstQZLibHostLogin)
#include "tst_qzlib_hostlogin.moc"
