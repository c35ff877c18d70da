/*
 * Walks through the password reset from the login page by clicking the screens' own buttons, and
 * checks the notices, the posts the simulated service received and the screen left on top. Request
 * 9 asks for a verification code and request 5 sends the new password with that code. Most tests
 * script the reply to one of these, and the first step pushes the second when its reply carries
 * data 1. The last test scripts nothing: it takes the code from the service and then logs in with
 * the new password.
 */
#include "AccountServicesWorld.h"
#include "QZTest.h"
#include "QZ_GlobalData.h"
#include "QZ_Preferences.h"
#include "QZ_ResetPassFirstViewController.h"
#include "QZ_ResetPasswordViewController.h"

#include <QJsonDocument>

namespace {
// Carried by the -107 reply; the phone has to hold exactly this text as its verify key afterwards.
const QString kKey = QStringLiteral("Rk2Vn8Qs4Lm6Zt0Wp3Jd7Hc1Xb5Fy9Ga");
const QString kResettingGuardian = QStringLiteral("13800000000");
} // namespace

// Both steps of a password reset against the simulated account service: the common reply rule of
// the account form request, the checks, and a reset the device server then honours.
class TstPasswordReset : public QObject {
    Q_OBJECT

    AccountServicesWorld mWorld;

    // The world is set up here and not in an init() because the edition differs between tests. A
    // test therefore has to begin with openFirstStep() or openSecondStep().
    void openFirstStep(int edition = QZ_SystemConfig::kEditionMain)
    {
        mWorld.setUp(edition);
        QTest::mouseClick(AccountServicesWorld::button(mWorld.login, "mResetPasswordBtn"), Qt::LeftButton);
        QVERIFY(qobject_cast<QZ_ResetPassFirstViewController *>(mWorld.top()));
    }

    // Works on whatever screen is on top, which must be the first step.
    void requestCode(const QString &typed)
    {
        AccountServicesWorld::field(mWorld.top(), "mAccountField")->setText(typed);
        QTest::mouseClick(AccountServicesWorld::button(mWorld.top(), "mNextBtn"), Qt::LeftButton);
    }

    // The second step, as the first pushes it after a reply with data 1.
    void openSecondStep(int edition = QZ_SystemConfig::kEditionMain)
    {
        openFirstStep(edition);
        secondStepFromFirst();
    }

    // Goes on from an open first step, so that a test can use that step before moving on. The post
    // and the notices of the way here are cleared at the end, and a test then counts just what the
    // second step causes.
    void secondStepFromFirst()
    {
        mWorld.account.scriptReply(9, QJsonObject{{"ret", 0}, {"msg", "验证码已发送"}, {"data", 1}});
        requestCode(kResettingGuardian);
        QTRY_VERIFY(qobject_cast<QZ_ResetPasswordViewController *>(mWorld.top()));
        mWorld.account.clearReceived();
        mWorld.notifier.clear();
    }

    void fillSecondStep(const QString &password, const QString &confirmation, const QString &code)
    {
        AccountServicesWorld::field(mWorld.top(), "mNewPassField")->setText(password);
        AccountServicesWorld::field(mWorld.top(), "mConfirmPassField")->setText(confirmation);
        AccountServicesWorld::field(mWorld.top(), "mVerifyCodeField")->setText(code);
        QTest::mouseClick(AccountServicesWorld::button(mWorld.top(), "mModifyBtn"), Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(mWorld.start()); }
    void cleanup() { mWorld.tearDown(); }

    void emptyLoginIdSendsNothing()
    {
        openFirstStep();
        // Spaces and a tab are trimmed away, so this counts as an empty login id.
        requestCode(" \t ");
        QCOMPARE(mWorld.shown("alert"), QStringList{"请输入用户名"});
        QVERIFY(mWorld.account.received().isEmpty());
    }

    void replyRule_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("top"); // the screen on top afterwards
        QTest::addColumn<QString>("verifyKey");
        const QByteArray renewed = "{\"ret\":-107,\"msg\":\"crc error\",\"key\":\"" + kKey.toUtf8() + "\"}";
        // Both steps share the reply rule, so the same five rows run for each and differ just in
        // the screen that must still be on top.
        for (const int step : {1, 2}) {
            const QString screen = step == 1 ? "QZ_ResetPassFirstViewController" : "QZ_ResetPasswordViewController";
            // Starts a row and fills its first column, the step. The caller streams the remaining
            // five: reply, alert, toast, top and verifyKey.
            const auto row = [step](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(name))) << step;
            };
            // An unreadable reply gives a toast, while a refusal without msg gives the same words
            // as an alert.
            row("not JSON") << QByteArray("<html>busy</html>") << "" << "网络请求失败" << screen << "";
            // With a key, the phone keeps the key and asks the user to try again. Without one, in
            // the next row, it shows nothing at all.
            row("-107 with a key") << renewed << "网络请求失败,请重试" << "" << screen << kKey;
            row("-107 without a key") << QByteArray("{\"ret\":-107,\"msg\":\"crc error\"}") << "" << "" << screen << "";
            row("refusal with msg") << QByteArray("{\"ret\":4,\"msg\":\"验证码错误\"}") << "验证码错误" << "" << screen << "";
            row("refusal without msg") << QByteArray("{\"ret\":4}") << "网络请求失败" << "" << screen << "";
        }
        // Data 1 is the one value here that opens the second step; 0 and a missing data both end
        // at the login page.
        QTest::newRow("step 1: data 1 leads on") << 1 << QByteArray("{\"ret\":0,\"msg\":\"已发送\",\"data\":1}") << ""
                                                  << "已发送" << "QZ_ResetPasswordViewController" << "";
        QTest::newRow("step 1: data 0 goes back") << 1 << QByteArray("{\"ret\":0,\"msg\":\"请查收邮件\",\"data\":0}")
                                                   << "" << "请查收邮件" << "QZ_LoginViewController" << "";
        // With no msg in a successful reply, the toast falls back to a fixed text.
        QTest::newRow("step 1: no data goes back") << 1 << QByteArray("{\"ret\":0}") << "" << "网络请求成功"
                                                    << "QZ_LoginViewController" << "";
        QTest::newRow("step 2: success back to login") << 2 << QByteArray("{\"ret\":0,\"msg\":\"密码已重置\"}") << ""
                                                        << "密码已重置" << "QZ_LoginViewController" << "";
    }

    void replyRule()
    {
        QFETCH(int, step);
        QFETCH(QByteArray, reply);
        if (step == 1)
            openFirstStep();
        else
            openSecondStep();
        // A saved login is put in place first. Without it the checks at the end could not tell a
        // forgotten password from one that was never stored.
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        QZTestWorld::secrets().writeSecret("qz_loginPassword", "oldpass1", {});
        if (step == 1) {
            mWorld.account.scriptRawReply(9, reply);
            // The blanks around the number must be gone by the time the second step holds it as
            // its login id.
            requestCode("  13800000000 ");
        } else {
            mWorld.account.scriptRawReply(5, reply);
            fillSecondStep("newpass1", "newpass1", "918273");
        }
        // The post is awaited before the busy notice, because a busy count of zero would also hold
        // before any request was made.
        QTRY_COMPARE(mWorld.account.received().size(), 1);
        QTRY_COMPARE(mWorld.notifier.visibleBusyCount(), 0);
        QFETCH(QString, alert);
        QFETCH(QString, toast);
        QTRY_COMPARE(mWorld.shown("alert"), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(mWorld.shown("toast"), toast.isEmpty() ? QStringList() : QStringList{toast});
        QTEST(mWorld.top()->objectName(), "top");
        QFETCH(QString, verifyKey);
        // Rows without a key leave the stored key unchecked.
        if (!verifyKey.isEmpty())
            QCOMPARE(QZ_GlobalData::shareQZData()->mHttpVerifyKey, verifyKey);

        // Only a successful reset forgets the saved password.
        const bool reset = step == 2 && mWorld.top()->objectName() == "QZ_LoginViewController";
        QCOMPARE(QZTestWorld::secrets().contains("qz_loginPassword"), !reset);
        QCOMPARE(QZ_Preferences::standard().boolValue("qz_autoLogin"), !reset);
        if (auto *next = qobject_cast<QZ_ResetPasswordViewController *>(mWorld.top()); next && step == 1)
            QCOMPARE(next->mLoginId(), kResettingGuardian); // trimmed
    }

    void secondStepChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("alert"); // empty: sent
        const QString lengthError = "密码为6-16个字符,字母区分大小写,请重新输入";
        // The rows follow the order of the checks: password, its length, confirmation, equality,
        // code. With everything empty the password is asked for first.
        QTest::newRow("empty password first") << "" << "" << "" << "请输入新密码";
        QTest::newRow("5 characters") << "12345" << "12345" << "1" << lengthError;
        QTest::newRow("17 characters") << QString(17, 'p') << QString(17, 'p') << "1" << lengthError;
        QTest::newRow("empty confirmation") << "secret1" << "" << "1" << "请输入确认密码";
        QTest::newRow("differs in case only") << "Secret1" << "secret1" << "1" << "两次密码输入不一致,请重新输入";
        QTest::newRow("empty code") << "secret1" << "secret1" << "" << "请输入验证码";
        // 6 and 16 are the limits themselves and pass, against 5 and 17 above.
        QTest::newRow("6 characters pass") << "123456" << "123456" << "1" << "";
        QTest::newRow("16 characters pass") << QString(16, 'p') << QString(16, 'p') << "1" << "";
    }

    void secondStepChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, code);
        QFETCH(QString, alert);
        openSecondStep();
        fillSecondStep(password, confirmation, code);
        // An empty alert column means the form was sent, so the test waits for one post and
        // compares its password with what was entered.
        if (alert.isEmpty()) {
            QTRY_COMPARE(mWorld.account.received().size(), 1);
            QCOMPARE(mWorld.account.received().first().field("password"), password);
        } else {
            QCOMPARE(mWorld.shown("alert"), QStringList{alert});
            QVERIFY(mWorld.account.received().isEmpty());
        }
    }

    void typingLimits()
    {
        openFirstStep();
        QLineEdit *account = AccountServicesWorld::field(mWorld.top(), "mAccountField");
        account->setFocus();
        // Real key events are used here, since setText() would go round a filter on typing. The
        // space is refused as a first character, and the x stays.
        QTest::keyClicks(account, " x");
        QCOMPARE(account->text(), QStringLiteral("x")); // no text may begin with a space
        // With the x already there, 26 characters were typed and 20 remain: the x and 19 of the 25
        // g.
        QTest::keyClicks(account, QString(25, 'g'));
        QCOMPARE(account->text().size(), 20);
        // The same world goes on to the second step; requestCode() replaces the text typed above.
        secondStepFromFirst();
        QLineEdit *code = AccountServicesWorld::field(mWorld.top(), "mVerifyCodeField");
        code->setFocus();
        QTest::keyClicks(code, "12345678");
        // Of the eight digits the first six are kept and the rest dropped.
        QCOMPARE(code->text(), QStringLiteral("123456"));
        QLineEdit *password = AccountServicesWorld::field(mWorld.top(), "mNewPassField");
        password->setFocus();
        QTest::keyClicks(password, QString(20, 'p'));
        QCOMPARE(password->text().size(), 16);
    }

    void loginIdKeyFollowsTheEdition_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("idKey");
        QTest::newRow("domestic: phone") << QZ_SystemConfig::kEditionMain << "phone";
        QTest::newRow("oversea: email") << QZ_SystemConfig::kEditionOversea << "email";
    }

    void loginIdKeyFollowsTheEdition()
    {
        QFETCH(int, edition);
        QFETCH(QString, idKey);
        // The login id is the same phone number in both editions, so the name of its key is all
        // that may differ.
        openSecondStep(edition);
        fillSecondStep("newpass1", "newpass1", "918273");
        QTRY_COMPARE(mWorld.account.received().size(), 1);
        const AccountServiceSimulator::Received posted = mWorld.account.received().first();
        QCOMPARE(posted.opt(), 5);
        QCOMPARE(posted.field("loginName"), kResettingGuardian);
        const QJsonObject info = QJsonDocument::fromJson(posted.infoText).object();
        QCOMPARE(info.value(idKey).toString(), kResettingGuardian);
        // QJsonObject::keys() comes back sorted, so the expected list is sorted as well: captcha,
        // password, phone for the domestic edition and captcha, email, password for the oversea
        // one. Comparing whole lists also rules out an extra key.
        QStringList keys{idKey, "captcha", "password"};
        keys.sort();
        QCOMPARE(info.keys(), keys);
    }

    void resetPasswordLogsIn()
    {
        openFirstStep();
        requestCode(kResettingGuardian);
        QTRY_VERIFY(qobject_cast<QZ_ResetPasswordViewController *>(mWorld.top()));
        // No reply is scripted, so the service made its own code for this number, and the test
        // reads it there in place of a text message.
        fillSecondStep("fresh-pw1", "fresh-pw1", mWorld.account.flows()->resetCode(kResettingGuardian));
        QTRY_COMPARE(mWorld.top(), mWorld.login.data());
        // Asking for the code may have left a toast of its own, so the last one is compared.
        QCOMPARE(mWorld.shown("toast").last(), QStringLiteral("密码已重置"));
        // The old password must stop working at the device server, not just at the account
        // service.
        QVERIFY(!mWorld.server.world().authenticate(kResettingGuardian, "demo1234"));

        AccountServicesWorld::field(mWorld.login, "mUsernameField")->setText(kResettingGuardian);
        AccountServicesWorld::field(mWorld.login, "mPasswordField")->setText("fresh-pw1");
        QTest::mouseClick(AccountServicesWorld::button(mWorld.login, "mLoginBtn"), Qt::LeftButton);
        // The login goes through the login page to the device server and is awaited with a time
        // limit of its own.
        QTRY_VERIFY_WITH_TIMEOUT(QZ_GlobalData::shareQZData()->mLoginSuccess, QZTest::kEventMsecs);
    }
};

QZ_TEST_REGISTER(TstPasswordReset)
#include "tst_passwordreset.moc"
