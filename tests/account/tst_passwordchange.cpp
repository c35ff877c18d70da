/*
 * Opens the password screen through the router, fills its three fields, clicks the button and then
 * reads the traces: alerts, busy and toast notices, the login flag, the stored password, the
 * auto-login preference and the number of logout events. The offline tests set the login state by
 * hand. The last two log in first and wait for the server's R_U_PASSWORD answer. The world is
 * started once for the class and is set up and torn down around each test.
 */
#include "AppOnDemoWorld.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_ModifyPasswordViewController.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketObject.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kGuardian = QStringLiteral("13800000000");
const QString kPassword = QStringLiteral("demo1234");
} // namespace

// The password change, opened by the router as the Mine tab opens it: the checks on the phone,
// and the change against the simulated device server (a refusal, a success that logs out).
class TstPasswordChange : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;
    // Counts the logout events from open() onwards, since the subscription is made there.
    int mLogouts = 0;

    QZ_ModifyPasswordViewController *open()
    {
        // The screens are registered before the router is asked for one by its function id.
        QZ_AccountScreens::registerScreens();
        QZ_AppEvent<QZ_LogoutDone>::subscribe(QZ_KeyWindow::window(), [this](const QZ_LogoutDone &) { ++mLogouts; });
        QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Password, QZ_KeyWindow::window(),
                                                                    QVariant());
        // Null when no such screen came up in the key window, which is why callers verify the
        // result before they use it.
        return QZ_KeyWindow::window()->findChild<QZ_ModifyPasswordViewController *>();
    }

    // Logged in as far as the phone knows, without a device server.
    QZ_ModifyPasswordViewController *openOffline()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(true);
        data->setMUserNameStr(kGuardian);
        data->setMPasswordStr(kPassword);
        return open();
    }

    static void fill(QWidget *screen, const QString &old, const QString &fresh, const QString &confirmation)
    {
        // setText() sends no key events, so a filter on typing does not see the text. That is how
        // the row with 17 characters gets into the field.
        screen->findChild<QLineEdit *>("mOldPassField")->setText(old);
        screen->findChild<QLineEdit *>("mNewPassField")->setText(fresh);
        screen->findChild<QLineEdit *>("mConfirmPassField")->setText(confirmation);
        QTest::mouseClick(screen->findChild<QPushButton *>("mModifyBtn"), Qt::LeftButton);
    }

    QStringList shown(const QString &kind) const
    {
        QStringList texts;
        for (const auto &item : app.notifier.shownOfKind(kind))
            texts << item.text;
        return texts;
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init()
    {
        app.setUp();
        mLogouts = 0;
    }
    void cleanup() { app.tearDown(); }

    void checks_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("alert");
        const QString length = "密码为6-16个字符,字母区分大小写,请重新输入";
        // Each row passes the checks before its own and fails at one. The row with all fields
        // empty therefore shows that the old password is asked for before the new one.
        QTest::newRow("old empty first") << "" << "" << "" << "请输入原密码";
        // The saved password is demo1234 and the new pair is valid, so nothing but the capital D
        // can cause the alert.
        QTest::newRow("old differs only in case") << "Demo1234" << "newpass1" << "newpass1" << "原密码输入不正确";
        QTest::newRow("new empty") << kPassword << "" << "" << "请输入新密码";
        // 5 and 17 lie just outside the limits of 6 and 16. The confirmation is the same text, so
        // the length alone is at fault.
        QTest::newRow("new of 5") << kPassword << "12345" << "12345" << length;
        QTest::newRow("new of 17, pasted past the filter") << kPassword << QString(17, 'p') << QString(17, 'p') << length;
        QTest::newRow("confirmation empty") << kPassword << "newpass1" << "" << "请输入确认密码";
        QTest::newRow("confirmation differs") << kPassword << "newpass1" << "newpass2" << "两次密码输入不一致,请重新输入";
    }

    void checks()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirmation);
        QZ_ModifyPasswordViewController *screen = openOffline();
        QVERIFY(screen);
        fill(screen, old, fresh, confirmation);
        // Joining the list also checks the count: two alerts would give a text with '/' in it, and
        // none an empty text.
        QTEST(shown("alert").join('/'), "alert");
        QVERIFY(shown("busy").isEmpty()); // nothing sent
        QVERIFY(QZ_GlobalData::shareQZData()->mLoginSuccess);
    }

    void strayZeroWithNothingPendingLogsOut()
    {
        // The pointer turns null when the screen is destroyed, which the last check waits for
        // because the deletion may come after the logout itself.
        QPointer<QZ_ModifyPasswordViewController> screen = openOffline();
        QVERIFY(screen);
        // No change was sent before this, so the status 0 alone makes the phone log out.
        QZ_SocketObject::postSocketReadNotification({{"cmd", "R_U_PASSWORD"}, {"id", 8003}, {"para", QVariantMap{{"status", "0"}}}});
        QVERIFY(!QZ_GlobalData::shareQZData()->mLoginSuccess);
        QCOMPARE(mLogouts, 1);
        QTRY_VERIFY(!screen);
    }

    void refusalKeepsTheLogin()
    {
        QVERIFY(app.logIn(kGuardian, kPassword));
        QZ_ModifyPasswordViewController *screen = open();
        // The service knows another password: it refuses the change.
        DevServerWorld::Account account = *app.server.world().account(kGuardian);
        account.password = "elsewhere9";
        // The account above is a copy, and the world knows the other password only after this
        // call. The phone still holds demo1234, so its own check passes and the refusal has to
        // come from the server.
        app.server.world().updateAccount(account);
        // Logging in may have shown busy notices already, so the test counts the one that the
        // click adds.
        const qsizetype busyBefore = shown("busy").size();
        fill(screen, kPassword, "newpass1", "newpass1");
        QCOMPARE(shown("busy").size(), busyBefore + 1);
        QVERIFY(app.waitForRead("R_U_PASSWORD"));
        QCOMPARE(app.notifier.visibleBusyCount(), 0);
        QVERIFY(QZ_GlobalData::shareQZData()->mLoginSuccess);
        // A refusal must leave both halves of the automatic login, the stored password and the
        // preference, as they were.
        QVERIFY(QZTestWorld::secrets().contains("qz_loginPassword"));
        QVERIFY(QZ_Preferences::standard().boolValue("qz_autoLogin"));
        QCOMPARE(mLogouts, 0);
        QVERIFY(shown("toast").isEmpty());
    }

    void successForgetsThePasswordAndLogsOut()
    {
        QVERIFY(app.logIn(kGuardian, kPassword));
        QPointer<QZ_ModifyPasswordViewController> screen = open();
        fill(screen, kPassword, "newpass1", "newpass1");
        QVERIFY(app.waitForRead("R_U_PASSWORD"));
        QCOMPARE(shown("toast"), QStringList{"修改密码成功"});
        QCOMPARE(app.notifier.visibleBusyCount(), 0);
        QVERIFY(!QZ_GlobalData::shareQZData()->mLoginSuccess);
        // The stored password is now out of date, so it goes together with the auto-login
        // preference; keeping either would leave half of a login behind.
        QVERIFY(!QZTestWorld::secrets().contains("qz_loginPassword"));
        QVERIFY(!QZ_Preferences::standard().boolValue("qz_autoLogin"));
        QCOMPARE(mLogouts, 1);
        QTRY_VERIFY(!screen);
        // Asks the server's world directly, which proves that the change arrived there and not
        // just that the phone reported it.
        QVERIFY(app.server.world().authenticate(kGuardian, "newpass1"));
    }
};

QZ_TEST_REGISTER(TstPasswordChange)
#include "tst_passwordchange.moc"
