/*
 * Plays the registration screen as a user would and checks three sides of it: what the screen
 * shows, what the account service received, and what is saved for the next login. In the main
 * edition a phone number leads to a pop-up with an image code, an accepted image code leads to an
 * SMS code, and that code completes the form. The oversea edition has no code button and takes an
 * e-mail address instead. openRegistration must come first in a test, since it builds the world
 * and sets the screen that the other helpers search. Replies come in through the event loop, so
 * checks that depend on them use the waiting QTRY macros.
 */
#include "AccountServicesWorld.h"
#include "QZTest.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Preferences.h"
#include "QZ_RegistStaticVertifyCodeAlert.h"
#include "QZ_RegisterViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_Timing.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>

namespace {
const QString kNewPhone = QStringLiteral("13912345678");
} // namespace

// Registration and its image-code pop-up against the simulated account service, through to a login
// with the new account over the simulated device server.
class TstRegistration : public QObject {
    Q_OBJECT

    AccountServicesWorld mWorld;
    QPointer<QZ_RegisterViewController> mScreen;

    // The world is built here and not in an init slot because the edition differs from test to
    // test. The screen is reached through the login screen's own button and then taken from the
    // top of the stack.
    void openRegistration(int edition)
    {
        mWorld.setUp(edition);
        QTest::mouseClick(AccountServicesWorld::button(mWorld.login, "mRegisterBtn"), Qt::LeftButton);
        mScreen = qobject_cast<QZ_RegisterViewController *>(mWorld.top());
        QVERIFY(mScreen);
    }

    // Widgets are found by object name, so renaming one in the screen breaks these tests when they
    // run and not when they are built.
    QLineEdit *field(const char *name) const { return AccountServicesWorld::field(mScreen, name); }
    QPushButton *codeButton() const { return AccountServicesWorld::button(mScreen, "mVerifyCodeBtn"); }
    // Null means that the window holds no pop-up, which the tests use to show that it was not
    // opened or has gone.
    QZ_RegistStaticVertifyCodeAlert *popUp() const
    {
        return mWorld.window()->findChild<QZ_RegistStaticVertifyCodeAlert *>();
    }
    QStringList postedPaths() const
    {
        QStringList paths;
        // Keeps the piece after the last slash, so a path ending in /registration_img is listed as
        // registration_img, in the order received.
        for (const auto &in : mWorld.account.received())
            paths << in.path.section('/', -1);
        return paths;
    }

    // Opens the pop-up for the phone and waits for its picture.
    void openPopUpWithImage(const QString &phone)
    {
        field("mUsernameField")->setText(phone);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QVERIFY(popUp());
        // The picture comes with a later reply, so the event loop has to run until it is there.
        // After this the service has an image code for the phone, which acceptImageCode looks up.
        QTRY_VERIFY(!popUp()->findChild<QLabel *>("mVertifyCodeImg")->pixmap().isNull());
    }

    // Types the image code the service drew and waits for the SMS code to be sent.
    void acceptImageCode(const QString &phone)
    {
        openPopUpWithImage(phone);
        popUp()->findChild<QLineEdit *>("mVertifyCodeTF")->setText(mWorld.account.flows()->imageCode(phone));
        QTest::mouseClick(AccountServicesWorld::button(popUp(), "commitBtn"), Qt::LeftButton);
        // Two waits for two sides: first the service has made an SMS code, then its reply has
        // reached the screen and turned the button off. Looking at the button straight away could
        // be too early.
        QTRY_VERIFY(!mWorld.account.flows()->smsCode(phone).isEmpty());
        QTRY_VERIFY(!codeButton()->isEnabled());
    }

    // The fourth value goes into mEmailField, which takes the SMS code in the main edition and the
    // e-mail address in the oversea one. One password fills both password fields, so they match.
    void fillForm(const QString &name, const QString &password, const QString &fourth)
    {
        field("mUsernameField")->setText(name);
        field("mPasswordField")->setText(password);
        field("mConfirmField")->setText(password);
        field("mEmailField")->setText(fourth);
        mScreen->findChild<QCheckBox *>("mCheckBtn")->setChecked(true);
    }

private slots:
    void initTestCase() { QVERIFY(mWorld.start()); }
    void cleanup() { mWorld.tearDown(); }

    void failedCheckAlertsAndSendsNothing()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        fillForm(kNewPhone, "secret1", "482916");
        // The rest of the form is filled in and only the tick is taken away, so the alert can come
        // from the agreement alone.
        mScreen->findChild<QCheckBox *>("mCheckBtn")->setChecked(false);
        QTest::mouseClick(AccountServicesWorld::button(mScreen, "mRegisterBtn"), Qt::LeftButton);
        QCOMPARE(mWorld.shown("alert"), QStringList{"请同意用户协议"});
        QVERIFY(mWorld.account.received().isEmpty());
        QCOMPARE(mWorld.top(), mScreen.data());
    }

    void typingLimits_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("domestic name takes digits only") << QZ_SystemConfig::kEditionMain << "mUsernameField"
                                                         << "13a8b" << "138";
        QTest::newRow("domestic name stops at 20") << QZ_SystemConfig::kEditionMain << "mUsernameField"
                                                   << QString(25, '1') << QString(20, '1');
        // A refused letter does not use up one of the six places: from 12x3456789 the x is
        // dropped, 123456 is kept and 789 finds the field full.
        QTest::newRow("domestic code: 6 digits") << QZ_SystemConfig::kEditionMain << "mEmailField" << "12x3456789"
                                                 << "123456";
        QTest::newRow("password stops at 16") << QZ_SystemConfig::kEditionMain << "mPasswordField" << QString(20, 'p')
                                              << QString(16, 'p');
        QTest::newRow("oversea name takes letters") << QZ_SystemConfig::kEditionOversea << "mUsernameField"
                                                    << "Guardian" << "Guardian";
        QTest::newRow("oversea e-mail stops at 40") << QZ_SystemConfig::kEditionOversea << "mEmailField"
                                                    << QString(45, 'e') << QString(40, 'e');
    }

    void typingLimits()
    {
        QFETCH(int, edition);
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        openRegistration(edition);
        QLineEdit *edit = field(qPrintable(fieldName));
        edit->setFocus();
        // Sends key events one by one, so each character meets the field's limits as in real
        // typing. The setText calls in fillForm send no key events.
        QTest::keyClicks(edit, typed);
        QTEST(edit->text(), "kept");
    }

    void codeButtonWantsElevenDigits()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        // Ten digits, one short of what is wanted. The check comes before the pop-up, so neither a
        // pop-up nor a request may follow.
        field("mUsernameField")->setText("1391234567");
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QCOMPARE(mWorld.shown("alert"), QStringList{"请输入11位的手机号"});
        QVERIFY(!popUp());
        QVERIFY(mWorld.account.received().isEmpty());
    }

    void popUpSendsOnlyFourCharacters()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        openPopUpWithImage(kNewPhone);
        QCOMPARE(postedPaths(), QStringList{"registration_img"});
        QCOMPARE(mWorld.account.received().first().fields,
                 (QList<QPair<QString, QString>>{{"loginName", kNewPhone}}));
        QVERIFY(!popUp()->findChild<QZ_BusyIndicatorView *>("refreshIndicatorView")->isShown());
        QLineEdit *code = popUp()->findChild<QLineEdit *>("mVertifyCodeTF");
        code->setFocus();
        QTest::keyClicks(code, "12345");
        QCOMPARE(code->text(), QStringLiteral("1234")); // a fifth character is refused
        code->setText("987654");
        QCOMPARE(code->text(), QStringLiteral("9876")); // a longer paste is cut
        // Three characters are turned down with a toast and no request: the list below still holds
        // just the one for the picture.
        code->setText("123");
        QTest::mouseClick(AccountServicesWorld::button(popUp(), "commitBtn"), Qt::LeftButton);
        QCOMPARE(mWorld.shown("toast"), QStringList{"验证码错误！"});
        QCOMPARE(postedPaths(), QStringList{"registration_img"});
    }

    void refreshReplacesTheImageInFlight()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        mWorld.account.scriptStall(-1); // the first picture never comes
        field("mUsernameField")->setText(kNewPhone);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        // Waits until the first request has arrived, so that the stall falls on it and the refresh
        // gets a normal answer.
        QTRY_COMPARE(postedPaths(), QStringList{"registration_img"});
        QVERIFY(popUp()->findChild<QZ_BusyIndicatorView *>("refreshIndicatorView")->isShown());
        QTest::mouseClick(AccountServicesWorld::button(popUp(), "refreshBtn"), Qt::LeftButton);
        auto *image = popUp()->findChild<QLabel *>("mVertifyCodeImg");
        QTRY_VERIFY(!image->pixmap().isNull());
        QCOMPARE(postedPaths(), (QStringList{"registration_img", "registration_img"}));
        QVERIFY(!popUp()->findChild<QZ_BusyIndicatorView *>("refreshIndicatorView")->isShown());
        // Replacing the stalled request must not be reported to the user as a failure.
        QVERIFY(mWorld.shown("toast").isEmpty());
    }

    void replyThatIsNoImageStopsTheSpinner()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        // The reply arrives, but its body is JSON and cannot be shown as a picture. It has to end
        // as a failed request does: a toast, the spinner off and the label left empty.
        mWorld.account.scriptRawReply("/registration_img", "{\"ret\":1}");
        field("mUsernameField")->setText(kNewPhone);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QTRY_COMPARE(mWorld.shown("toast"), QStringList{"网络请求失败"});
        QVERIFY(!popUp()->findChild<QZ_BusyIndicatorView *>("refreshIndicatorView")->isShown());
        QVERIFY(popUp()->findChild<QLabel *>("mVertifyCodeImg")->pixmap().isNull());
    }

    void refusedCodeKeepsThePopUp()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        openPopUpWithImage(kNewPhone);
        QLineEdit *code = popUp()->findChild<QLineEdit *>("mVertifyCodeTF");
        // The real code is known only at run time, so the wrong one is picked against it: 0000, or
        // 1111 if the real code happens to be 0000.
        const QString wrong = mWorld.account.flows()->imageCode(kNewPhone) == "0000" ? "1111" : "0000";
        code->setText(wrong);
        QTest::mouseClick(AccountServicesWorld::button(popUp(), "commitBtn"), Qt::LeftButton);
        QTRY_COMPARE(mWorld.shown("toast"), QStringList{"图片验证码错误"});
        QCOMPARE(mWorld.notifier.visibleBusyCount(), 0);
        QVERIFY(popUp() && popUp()->isVisible());
        QCOMPARE(code->text(), wrong);
        // Still enabled, because the countdown starts only with an accepted code.
        QVERIFY(codeButton()->isEnabled());
    }

    void acceptedCodeClosesThePopUpAndCountsDown()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        acceptImageCode(kNewPhone);
        QCOMPARE(postedPaths(), (QStringList{"registration_img", "img_code"}));
        const AccountServiceSimulator::Received check = mWorld.account.received().last();
        QCOMPARE(check.fields.size(), 2);
        QCOMPARE(check.field("loginName"), kNewPhone);
        QCOMPARE(check.field("code").size(), 4);
        QCOMPARE(mWorld.shown("toast"), QStringList{"验证码已发送"});
        QCOMPARE(codeButton()->text(), QStringLiteral("60s"));
        QZ_Timing::advance(1000); // a tick, while the pop-up shrinks away
        QCOMPARE(codeButton()->text(), QStringLiteral("59s"));
        QTRY_VERIFY(!popUp());
        // No touches while counting: a tap opens no second pop-up.
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QVERIFY(!popUp());
        // The countdown follows the clock moved by advance: 60 less the first tick and 58 more
        // leaves 1. The wait for the pop-up to go must add no ticks of its own, or this sum would
        // not hold.
        QZ_Timing::advance(58 * 1000);
        QCOMPARE(codeButton()->text(), QStringLiteral("1s"));
        QVERIFY(!codeButton()->isEnabled());
        QZ_Timing::advance(1000);
        QCOMPARE(codeButton()->text(), QStringLiteral("点击获取验证码"));
        QVERIFY(codeButton()->isEnabled());
        // Still the picture and the code check, so the tap during the count sent nothing.
        QCOMPARE(mWorld.account.received().size(), 2);
    }

    void newPhoneAccountLogsInOverTheDeviceServer()
    {
        openRegistration(QZ_SystemConfig::kEditionMain);
        acceptImageCode(kNewPhone);
        // The service keeps the SMS code by phone, so the form repeats the number that the image
        // code was accepted for.
        fillForm(kNewPhone, "newpass1", mWorld.account.flows()->smsCode(kNewPhone));
        QTest::mouseClick(AccountServicesWorld::button(mScreen, "mRegisterBtn"), Qt::LeftButton);
        QTRY_COMPARE(mWorld.top(), mWorld.login.data());
        const AccountServiceSimulator::Received posted = mWorld.account.received().last();
        QCOMPARE(posted.opt(), 1);
        QVERIFY(posted.crcValid);
        // The account was made through the account service but is looked up in the device server's
        // world, where the login below needs it.
        QVERIFY(mWorld.server.world().account(kNewPhone));
        QCOMPARE(mWorld.shown("toast").last(), QStringLiteral("注册成功"));

        // Name and type saved, automatic login off; the password only in the secret store.
        QZ_Preferences &prefs = QZ_Preferences::standard();
        QCOMPARE(prefs.stringValue("qz_loginName"), kNewPhone);
        QCOMPARE(prefs.intValue("qz_loginType"), 1);
        // A missing key could also read as false, so its presence is checked as well.
        QVERIFY(prefs.contains("qz_autoLogin") && !prefs.boolValue("qz_autoLogin"));
        QCOMPARE(QZTestWorld::secrets().secret("qz_loginPassword"), QStringLiteral("newpass1"));
        QVERIFY(!prefs.contains("qz_loginPassword"));

        QLineEdit *name = AccountServicesWorld::field(mWorld.login, "mUsernameField");
        QLineEdit *password = AccountServicesWorld::field(mWorld.login, "mPasswordField");
        QCOMPARE(name->text(), kNewPhone);
        // The name is expected at once, while the password may come a little later and is waited
        // for.
        QTRY_COMPARE(password->text(), QStringLiteral("newpass1"));
        QTest::mouseClick(AccountServicesWorld::button(mWorld.login, "mLoginBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QZ_GlobalData::shareQZData()->mLoginSuccess, QZTest::kEventMsecs);
        QCOMPARE(QZ_GlobalData::shareQZData()->mUserNameStr, kNewPhone);
    }

    void overseaRegistrationPostsThePlainForm()
    {
        openRegistration(QZ_SystemConfig::kEditionOversea);
        QVERIFY(!codeButton()->isVisible());
        // The plus signs and the & test the escaping: in a form body a bare & would begin a new
        // field and a bare + would be read as a space.
        fillForm("NewGuardian", "pass+word&1", "kid+1@mail.example");
        QTest::mouseClick(AccountServicesWorld::button(mScreen, "mRegisterBtn"), Qt::LeftButton);
        QTRY_COMPARE(mWorld.top(), mWorld.login.data());
        const AccountServiceSimulator::Received posted = mWorld.account.received().last();
        QCOMPARE(posted.path.section('/', -1), QStringLiteral("registration"));
        // A list and not a map, so the order and number of the fields count too, and one field too
        // many fails the comparison.
        const QList<QPair<QString, QString>> expected{{"loginName", "NewGuardian"},
                                                      {"password", "pass+word&1"},
                                                      {"confirmPassword", "pass+word&1"},
                                                      {"email", "kid+1@mail.example"},
                                                      {"source", "1"},
                                                      {"clientId", QZ_SystemConfig::shareSystemConfig()->getNimbroseKey()}};
        QCOMPARE(posted.fields, expected);
        QCOMPARE(mWorld.server.world().account("NewGuardian")->password, QStringLiteral("pass+word&1"));
    }

    void refusalKeepsTheFields()
    {
        openRegistration(QZ_SystemConfig::kEditionOversea);
        fillForm("13800000000", "secret1", "a@mail.example"); // the demo guardian exists already
        QTest::mouseClick(AccountServicesWorld::button(mScreen, "mRegisterBtn"), Qt::LeftButton);
        QTRY_COMPARE(mWorld.shown("alert"), QStringList{"该用户已注册"});
        QCOMPARE(mWorld.top(), mScreen.data());
        QCOMPARE(field("mUsernameField")->text(), QStringLiteral("13800000000"));
        // A refused registration must leave no login name behind; after a successful one the same
        // key holds the new name.
        QVERIFY(!QZ_Preferences::standard().contains("qz_loginName"));
    }

    void agreementPage_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("localFile");
        QTest::addColumn<QString>("newsPage");
        // Each row fills just one of the last two columns: the main edition names a page of the
        // news host, the oversea edition a local text file.
        QTest::newRow("domestic: the news host's page") << QZ_SystemConfig::kEditionMain << "zh" << "" << "user_protocol.html";
        QTest::newRow("domestic in English: the same page") << QZ_SystemConfig::kEditionMain << "en" << "" << "user_protocol.html";
        QTest::newRow("oversea in Chinese: the Chinese text") << QZ_SystemConfig::kEditionOversea << "zh" << "protocol_zh.txt" << "";
        QTest::newRow("oversea in English: the English text") << QZ_SystemConfig::kEditionOversea << "en" << "protocol_en.txt" << "";
    }

    void agreementPage()
    {
        QFETCH(int, edition);
        QFETCH(QString, language);
        openRegistration(edition);
        // The language changes while the screen is already open, so the text must be chosen at the
        // tap and not when the screen is built.
        QVERIFY(QZ_Localizable::useLanguage(language));
        // Without a page screen nothing opens.
        QTest::mouseClick(AccountServicesWorld::button(mScreen, "mViewProtocolBtn"), Qt::LeftButton);
        QCOMPARE(mWorld.top(), mScreen.data());

        QZ_WebPage opened;
        // Takes the place of a real page screen: it keeps a copy of the page asked for, which the
        // checks below read, and returns a plain controller to be shown.
        QZ_ScreenFactoryTable::shared().registerWebPage([&opened](const QZ_WebPage &page) {
            opened = page;
            return new QZ_BaseViewController;
        });
        QTest::mouseClick(AccountServicesWorld::button(mScreen, "mViewProtocolBtn"), Qt::LeftButton);
        QVERIFY(mWorld.top() != mScreen.data());
        // Compared through text(), because the title follows the language of the row.
        QCOMPARE(opened.title, QZ_Localizable::text("用户协议"));
        QVERIFY(opened.url.isEmpty());
        QTEST(opened.localFile, "localFile");
        QTEST(opened.newsPage, "newsPage");
    }
};

QZ_TEST_REGISTER(TstRegistration)
#include "tst_registration.moc"
