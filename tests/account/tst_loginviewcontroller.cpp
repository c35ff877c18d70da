/*
 * Checks the login screen against a recording socket, so a test can read which logins were asked
 * for and decide by hand what the server answers. Registration posts go to a local account service
 * that is started once and emptied before each test. A test stores preferences, edition or
 * scripted authorizations first, then calls present(), acts on the widgets and feeds replies in
 * through postAre(). Results are read from the recorded logins, the notifier, the shared account
 * data and the flow pointer, which turns null when the flow is deleted.
 */
#include "AccountServiceSimulator.h"
#include "DevServerCertificates.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_RegistrationPost.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketSession.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"
#include "RVZPromptView.h"
#include "QZ_LoginViewController.h"

#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

// The device-server connection as the login screen sees it, recording each login it is asked for.
class LoginSocket : public QZ_SessionSocket {
public:
    // Both flags start as true, so a login goes straight to the socket unless a test changes them.
    bool reachable = true;
    bool connected = true;
    QStringList logins;
    bool getNetReachability() override { return reachable; }
    bool getSocketConnectable() override { return connected; }
    // Name and password are joined as "name:password", so one comparison covers both. Connection
    // requests land in the same list, so an unexpected one also breaks an exact comparison.
    void socketLoginWithPassword(const QString &name, const QString &password) override { logins << name + ":" + password; }
    void connectSocket() override { logins << QStringLiteral("connect"); }
};

class TstLoginViewController : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    QZ_MemorySecretStore &mSecrets = QZTestWorld::secrets();
    // The session holds this object by address, so it is a member that outlives each test
    // function.
    LoginSocket mSocket;
    std::unique_ptr<QWidget> mWindow;
    QPointer<QZ_NavigationController> mFlow;
    QPointer<QZ_LoginViewController> mScreen;
    std::unique_ptr<AccountServiceSimulator> mServer;
    QTemporaryDir mDir;

    // Finds a widget by its object name. findChild() gives null for an unknown name, so these
    // strings must match the names the screen sets.
    QLineEdit *field(const char *name) { return mScreen->findChild<QLineEdit *>(name); }
    QPushButton *button(const char *name) { return mScreen->findChild<QPushButton *>(name); }

    // Returns once the screen reports that it is showing. Whatever the screen should find when it
    // appears, such as saved names, language or edition, has to be set before this call.
    void present()
    {
        mScreen = new QZ_LoginViewController;
        mFlow = new QZ_NavigationController(mScreen);
        mFlow->presentIn(mWindow.get());
        QTRY_VERIFY(mScreen->mIsShowing());
    }

    // Delivers a login reply in the form of a socket read, so the screen's own reply handling runs
    // without a device server. In these tests "0" closes the flow and "E105" means that the
    // account does not exist.
    static void postAre(const QString &status)
    {
        QZ_SocketObject::postSocketReadNotification({{"cmd", "ARE"}, {"id", 0}, {"para", QVariantMap{{"status", status}}}});
    }

    QStringList alertTexts() const
    {
        return mNotifier.textsOfKind("alert");
    }

private slots:
    void initTestCase()
    {
        mServer = std::make_unique<AccountServiceSimulator>();
        QVERIFY(mServer->start());
        // Built after start(), because the port is read from the running service. The CA file is
        // named here so that the service's certificate can be verified.
        const QJsonObject root{{"hosts", QJsonObject{{"A1", QStringLiteral("127.0.0.1:%1").arg(mServer->port())}}},
                               {"caFile", DevServerCertificates::sharedCaFile()}};
        QFile file(mDir.filePath("deployment.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(root).toJson());
    }

    void cleanupTestCase() { mServer.reset(); }

    void init()
    {
        QZTestWorld::reset();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(mDir.filePath("deployment.json")));
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        // Assigning a new value clears the recorded logins and restores both flags, while the
        // address handed to the session stays the same.
        mSocket = LoginSocket();
        QZ_SocketSession::setSessionSocket(&mSocket);
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        // The service outlives the single test, so requests from an earlier one would otherwise be
        // counted by tests that expect none or exactly one.
        mServer->clearReceived();
    }

    void cleanup()
    {
        // Null when the test ended with a closed flow, in which case the delete does nothing.
        delete mFlow.data();
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    // Each row fills either the alert or the sent name, never both. The rows sit on the edges of
    // the accepted ranges: 2 to 20 characters for the name and 6 to 16 for the password.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("alert"); // empty: the login goes out
        QTest::addColumn<QString>("sentName");
        QTest::newRow("empty name") << "" << "secret1" << "请输入用户名" << "";
        QTest::newRow("blank name is empty") << " \t " << "secret1" << "请输入用户名" << "";
        QTest::newRow("one character") << "a" << "secret1" << "用户名为2-20个字符,字母区分大小写,请重新输入" << "";
        // The text is set directly and not typed, so 21 characters can reach the check made on
        // login. Typing stops at 20, as typingLimits() shows.
        QTest::newRow("21 characters") << QString(21, 'n') << "secret1" << "用户名为2-20个字符,字母区分大小写,请重新输入" << "";
        QTest::newRow("20 characters") << QString(20, 'n') << "secret1" << "" << QString(20, 'n');
        QTest::newRow("spaces trimmed") << "  guardian\t" << "secret1" << "" << "guardian";
        QTest::newRow("empty password") << "guardian" << "" << "请输入密码" << "";
        QTest::newRow("5-character password") << "guardian" << "12345" << "密码为6-16个字符,字母区分大小写,请重新输入" << "";
        QTest::newRow("17-character password") << "guardian" << QString(17, 'p') << "密码为6-16个字符,字母区分大小写,请重新输入" << "";
        QTest::newRow("16-character password") << "guardian" << QString(16, 'p') << "" << "guardian";
    }

    void fieldChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, alert);
        QFETCH(QString, sentName);
        present();
        field("mUsernameField")->setText(name);
        field("mPasswordField")->setText(password);
        QTest::mouseClick(button("mLoginBtn"), Qt::LeftButton);
        // Whole lists are compared, so a second alert or a second login fails the row as well.
        QCOMPARE(alertTexts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(mSocket.logins, sentName.isEmpty() ? QStringList() : QStringList{sentName + ":" + password});
        // The recording socket never answers, so an accepted login leaves one busy indicator up,
        // and a refused one must not have raised it.
        QCOMPARE(mNotifier.visibleBusyCount(), sentName.isEmpty() ? 0 : 1);
    }

    void screenSpeaksTheSystemLanguage_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("loginTitle");
        // The first entry decides: "en-GB" wins although Chinese is also listed, and "zh-Hans-CN"
        // is matched in spite of its script and region parts.
        QTest::newRow("English system") << QStringList{"en-GB", "zh-CN"} << "Log in";
        QTest::newRow("Chinese system") << QStringList{"zh-Hans-CN", "en"} << "登录";
    }

    void screenSpeaksTheSystemLanguage()
    {
        QFETCH(QStringList, uiLanguages);
        // Chosen before present(), so that the screen builds its texts in this language.
        QVERIFY(QZ_Localizable::useSystemLanguage(uiLanguages));
        present();
        QTEST(button("mLoginBtn")->text(), "loginTitle");
    }

    void passwordIsNeverTrimmed()
    {
        present();
        field("mUsernameField")->setText("guardian");
        // The text has 8 characters with its three spaces, so it passes the length check
        // unchanged. Trimming it would send a different password from the one typed.
        field("mPasswordField")->setText(" pass 1 ");
        QTest::mouseClick(button("mLoginBtn"), Qt::LeftButton);
        QCOMPARE(mSocket.logins, QStringList{"guardian: pass 1 "});
        QCOMPARE(QZ_GlobalData::shareQZData()->mPasswordStr, QStringLiteral(" pass 1 "));
    }

    void endOfEditingCleansTheNameOnly()
    {
        present();
        QVERIFY(mScreen->isDismissKeyboardInstalled()); // a tap anywhere closes the keyboard
        QLineEdit *name = field("mUsernameField");
        QLineEdit *password = field("mPasswordField");
        // These are the full-width forms of "guard" with a space after them. The name is folded to
        // plain letters and trimmed, while the full-width letter in the password must survive.
        name->setText(QStringLiteral("\uFF47\uFF55\uFF41\uFF52\uFF44 "));
        password->setText(QStringLiteral(" \uFF50w 1 "));
        // Emitted by hand, so the test does not depend on the focus moving between the fields.
        emit name->editingFinished();
        emit password->editingFinished();
        QCOMPARE(name->text(), QStringLiteral("guard"));
        QCOMPARE(password->text(), QStringLiteral(" \uFF50w 1 "));
    }

    void unreachableServerShowsAToast()
    {
        mSocket.reachable = false;
        present();
        field("mUsernameField")->setText("guardian");
        field("mPasswordField")->setText("secret1");
        QTest::mouseClick(button("mLoginBtn"), Qt::LeftButton);
        QVERIFY(mSocket.logins.isEmpty());
        // This message is a child widget of the screen and does not go through the notifier, so it
        // is looked up among the screen's children.
        RVZPromptView *toast = mScreen->findChild<RVZPromptView *>();
        QVERIFY(toast);
        QCOMPARE(toast->info(), QStringLiteral("网络连接不可用,请检查设置"));
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    void typingLimits()
    {
        // A saved login of type 1 fills both fields: the name comes from the preferences and the
        // password from the secret store. All of it must be stored before present().
        QZ_Preferences::standard().setValue("qz_loginType", 1);
        QZ_Preferences::standard().setValue("qz_loginName", "guardian");
        mSecrets.writeSecret("qz_loginPassword", "secret1", {});
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        present();
        QLineEdit *user = field("mUsernameField");
        QLineEdit *password = field("mPasswordField");
        QTRY_COMPARE(password->text(), QStringLiteral("secret1"));
        QCOMPARE(user->text(), QStringLiteral("guardian"));
        // Typing another name empties the password.
        user->setFocus();
        // Moves the cursor to the end without selecting, so the next key is appended and does not
        // replace the name.
        user->end(false);
        QTest::keyClicks(user, "x");
        QCOMPARE(user->text(), QStringLiteral("guardianx"));
        QVERIFY(password->text().isEmpty());
        // The name stops at 20 characters, the password at 16.
        QTest::keyClicks(user, QString(15, 'y'));
        // "guardianx" has 9 characters and 15 more would make 24, so the last 4 keys are refused.
        QCOMPARE(user->text().size(), 20);
        QTest::keyClicks(password, QString(20, 'p'));
        // The password was emptied by the change of name, so 16 of the 20 typed characters fit.
        QCOMPARE(password->text().size(), 16);
        // Deleting everything is always allowed.
        user->selectAll();
        QTest::keyClick(user, Qt::Key_Backspace);
        QVERIFY(user->text().isEmpty());
    }

    void socialTypeShowsEmptyFields()
    {
        // Type 2 is what a WeChat login sets. Its name is derived from the user id and was not
        // typed by the user, so it is not offered in the fields.
        QZ_Preferences::standard().setValue("qz_loginType", 2);
        QZ_Preferences::standard().setValue("qz_loginName", "WX_123");
        present();
        QVERIFY(field("mUsernameField")->text().isEmpty());
        QVERIFY(field("mPasswordField")->text().isEmpty());
    }

    void goodReplyDismissesTheFlow()
    {
        present();
        field("mUsernameField")->setText("guardian");
        field("mPasswordField")->setText("secret1");
        QTest::mouseClick(button("mLoginBtn"), Qt::LeftButton);
        // The same screen gets two replies in turn: this one must end the busy state and leave the
        // flow open, and the later "0" must still close it.
        postAre("E105"); // an own account that does not exist registers nothing
        QVERIFY(mScreen->findChildren<QZ_RegistrationPost *>().isEmpty());
        QVERIFY(mServer->received().isEmpty());
        QVERIFY(mFlow && mFlow->isPresented());
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
        postAre("0");
        QTRY_VERIFY(!mFlow);
    }

    // QQ shares the WeChat column and Sina shares the area column. Sina Weibo needs no installed
    // app, so without apps the area stays for its button alone.
    void socialButtons_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("appsInstalled");
        QTest::addColumn<bool>("areaShown");
        QTest::addColumn<bool>("wechatShown");
        QTest::newRow("apps installed") << QZ_SystemConfig::kEditionMain << true << true << true;
        QTest::newRow("no apps: Sina Weibo alone") << QZ_SystemConfig::kEditionMain << false << true << false;
        QTest::newRow("oversea edition") << QZ_SystemConfig::kEditionOversea << true << false << false;
    }

    void socialButtons()
    {
        QFETCH(int, edition);
        QFETCH(bool, appsInstalled);
        QFETCH(bool, areaShown);
        QFETCH(bool, wechatShown);
        // Edition, keys and installed apps are set before present(), so that the screen already
        // finds them when it lays out its buttons.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QZ_SystemConfig::shareSystemConfig()->setOtherSDKAppKey(
            QVariantMap{{"um_appkey", "c4c4b0a7d88292c52395890a"}, {"um_wxAppId", "id"}, {"um_wxAppSecrect", "s"},
                        {"um_qqAppId", "q"}, {"um_qqAppKey", "k"}});
        QZ_ShareService::shared()->setAppsInstalled(appsInstalled, appsInstalled);
        present();
        // isVisible() is true only if every parent is shown too, which is why init() shows the
        // window.
        QCOMPARE(mScreen->findChild<QWidget *>("mThirdLoginView")->isVisible(), areaShown);
        QCOMPARE(button("mWechatLoginBtn")->isVisible(), wechatShown);
        QCOMPARE(button("mQQLoginBtn")->isVisible(), wechatShown);
        QCOMPARE(button("mSinaLoginBtn")->isVisible(), areaShown);
    }

    // Follows a first social login through all its steps: authorization, a login with derived
    // credentials, E105, registration, a second login with the same credentials and the closing of
    // the flow.
    void socialLoginRegistersOnE105AndLogsInAgain()
    {
        QZ_SystemConfig::shareSystemConfig()->setOtherSDKAppKey(
            QVariantMap{{"um_appkey", "c4c4b0a7d88292c52395890a"}, {"um_wxAppId", "id"}, {"um_wxAppSecrect", "s"}});
        QZ_ShareService::shared()->setAppsInstalled(true, false);
        QZ_ShareService::shared()->scriptAuthorization(QZ_ShareService::WeChat, 200, "o123");
        present();
        QTest::mouseClick(button("mWechatLoginBtn"), Qt::LeftButton);
        // The password is the MD5 of the user id reversed, so "o123" gives the digest of "321o".
        const QString password = QZ_HttpEngine::QZ_MD5("321o");
        // The authorization is answered on the event loop, so the login has to be waited for.
        QTRY_COMPARE(mSocket.logins, QStringList{"WX_o123:" + password});
        QCOMPARE(QZ_GlobalData::shareQZData()->mLoginType, 2);
        postAre("E105");
        // Unlike an own account, a social account that does not exist is registered at once, with
        // a single post.
        QTRY_COMPARE(mServer->received().size(), 1);
        const AccountServiceSimulator::Received posted = mServer->received().first();
        QVERIFY(posted.path.endsWith("/registration"));
        QCOMPARE(posted.field("loginName"), QStringLiteral("WX_o123"));
        QCOMPARE(posted.field("password"), password);
        QCOMPARE(posted.field("confirmPassword"), password);
        QVERIFY(posted.field("email").startsWith("o123@"));
        QCOMPARE(posted.field("source"), QStringLiteral("2"));
        // The second login goes out only after the registration reply has come back, without
        // another click.
        QTRY_COMPARE(mSocket.logins.size(), 2);
        QCOMPARE(mSocket.logins.last(), "WX_o123:" + password);
        postAre("0");
        QTRY_VERIFY(!mFlow);
    }

    void refusedRegistrationShowsTheServerMessage()
    {
        QZ_ShareService::shared()->scriptAuthorization(QZ_ShareService::Sina, 200, "998877");
        mServer->scriptReply(-1, QJsonObject{{"ret", 4}, {"msg", "注册失败"}});
        present();
        // Calls the action directly, so the test does not need the button to be visible.
        mScreen->sinaLoginAction();
        QTRY_COMPARE(mSocket.logins.size(), 1);
        // The Sina authorization is revoked once per login, after the user id has been received.
        QCOMPARE(QZ_ShareService::shared()->sinaRevocations(), 1);
        postAre("E105");
        QTRY_COMPARE(alertTexts(), QStringList{"注册失败"});
        // A refused registration must not lead to a second login attempt.
        QCOMPARE(mSocket.logins.size(), 1);
    }

    void qqWithoutUserIdDoesNothing()
    {
        // The authorization succeeds but carries no user id, so there is nothing to derive a name
        // or password from, and the login type has to stay at 1.
        QZ_ShareService::shared()->scriptAuthorization(QZ_ShareService::QQ, 200, "");
        present();
        mScreen->qqLoginAction();
        QCoreApplication::processEvents(); // the service answers on the event loop
        QVERIFY(mSocket.logins.isEmpty());
        QCOMPARE(QZ_GlobalData::shareQZData()->mLoginType, 1);
    }

    void derivedPasswordDependsOnlyOnTheUserId()
    {
        QCOMPARE(QZ_LoginViewController::reversedStr("abc"), QStringLiteral("cba"));
        // Neither the login type nor the name prefix goes into the password, so the same user id
        // gives the same password at each login. Here "12345" is reversed to "54321" before
        // hashing.
        QCOMPARE(QZ_LoginViewController::derivedPassword("12345"), QZ_HttpEngine::QZ_MD5("54321"));
        // The type picks the prefix: 3 gives "QQ_" and 4 gives "WB_", next to the "WX_" that a
        // WeChat login of type 2 gets.
        QCOMPARE(QZ_LoginViewController::derivedUserName("7", 3), QStringLiteral("QQ_7"));
        QCOMPARE(QZ_LoginViewController::derivedUserName("7", 4), QStringLiteral("WB_7"));
    }
};

QZ_TEST_REGISTER(TstLoginViewController)
#include "tst_loginviewcontroller.moc"
