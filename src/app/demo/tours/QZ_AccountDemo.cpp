/*
 * Builds the steps that drive the login flow: opening it, registering an account, resetting its
 * password, logging in through Weibo and logging in with a given account. Steps find their widgets
 * by object name on the screen that is on top when the step runs, so one name can serve several
 * screens in turn. openLogin leads to the login screen; accountScreens and socialLogin require
 * that screen, log out again and return to it. logIn and logInAgain wait for it, and finish only
 * when watchesLocated() holds.
 */
#include "QZ_AccountDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_BaseViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ShareService.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {
// The login's follow-up requests answer before the logout; they show nothing to wait on.
constexpr int kFollowUpMsecs = 3000;

// The new account: a phone number of its own for each run, so a simulator that already served a
// demo registers it too; the codes are the ones the demo world fixes for the account service
// (demo-world.json).
struct Codes {
    // The last eight digits of the clock in seconds follow the prefix, padded with zeros. At
    // 1700000123 the remainder is 123, which becomes 00000123 and gives 13900000123. Without the
    // padding the number would be too short whenever the remainder is small. Two runs in the same
    // second would get the same number.
    QString phone = QStringLiteral("139%1").arg(QDateTime::currentSecsSinceEpoch() % 100000000, 8, 10, QLatin1Char('0'));
    QString password = QStringLiteral("newpass1");
    QString imageCode = QStringLiteral("7315");
    QString smsCode = QStringLiteral("482916");
    QString resetCode = QStringLiteral("918273");
};

// Null means that the login flow does not exist or is not presented. The finders and onTop() treat
// that as not found yet, while socialLogin also uses it as the sign that the flow has closed.
QZ_BaseViewController *topOfLoginFlow()
{
    QZ_NavigationController *flow = QZLib::shareQZ()->loginNavigation();
    return flow && flow->isPresented() ? flow->topViewController() : nullptr;
}

// Compares the screen's object name, not its C++ type, so it holds only for screens whose object
// name is set to the text given here.
bool onTop(const char *screen)
{
    QZ_BaseViewController *top = topOfLoginFlow();
    return top && top->objectName() == QLatin1String(screen);
}

// The search goes through all levels below the parent and skips widgets that are not of type T. A
// null parent gives null, so a call on topOfLoginFlow() needs no test of its own.
template<typename T = QWidget>
T *child(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// A widget of the screen on top of the login flow.
QZ_DemoTour::Finder onLoginFlow(const char *name)
{
    // The lambda keeps the pointer and not a copy of the text, so name must be a string literal or
    // live as long as the tour. The top screen is looked up at each call: mPasswordField means the
    // registration field in one step and the login field in a later one.
    return [name] { return child(topOfLoginFlow(), name); };
}

// Searches the whole window, for widgets such as the image-code pop-up's that are looked for
// outside the login flow's top screen. The same rule holds for the lifetime of name.
QZ_DemoTour::Finder inWindow(QWidget *window, const char *name)
{
    return [window, name] { return child(window, name); };
}

// Without a keyring the password could not be kept: the guardian types it.
QZ_DemoTour passwordUnlessKept(const QString &password)
{
    // The inner steps are built when the tour gets here, because only then does the field show
    // whether a password was filled in. Built together with the tour, the choice would be made
    // before the login screen is up.
    return QZ_DemoTour(QStringLiteral("password")).then(QStringLiteral("the password, unless it was kept"), [password] {
        QZ_DemoTour typed(QStringLiteral("password"));
        auto *field = child<QLineEdit>(topOfLoginFlow(), "mPasswordField");
        // Steps are added only for an empty field. With a kept password, or with no such field on
        // top, the returned tour has no steps and the next one follows directly.
        if (field && field->text().isEmpty())
            typed.type(QStringLiteral("the password"), onLoginFlow("mPasswordField"), password);
        return typed;
    });
}
} // namespace

bool QZ_AccountDemo::watchesLocated()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantList devices = data->getTotalDeviceArray();
    // std::all_of is true for an empty list, so an account whose devices have not arrived yet
    // would pass as located. The test for an empty list keeps the login steps waiting until there
    // is at least one watch.
    if (!data->mLoginSuccess || devices.isEmpty())
        return false;
    // One watch without latest data is enough to make this false. With three watches of which two
    // have reported, the login steps keep polling for the third.
    return std::all_of(devices.cbegin(), devices.cend(), [data](const QVariant &device) {
        return !data->getOneDeviceLatestData(device.toMap().value(QZ_SocketKeys::kImei).toString()).isEmpty();
    });
}

QZ_DemoTour QZ_AccountDemo::openLogin(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("login screen"))
        .tap(QStringLiteral("the home tab's \"登录\""),
             [window]() -> QWidget * {
                 // Several navigation bars can hold a button of this name, and findChildren
                 // returns hidden ones too. Visibility and the text together pick the one that
                 // opens the login; until it appears the finder returns null.
                 const QList<QPushButton *> buttons = window->findChildren<QPushButton *>(QStringLiteral("naviRightBtn"));
                 const auto login = std::find_if(buttons.cbegin(), buttons.cend(), [](QPushButton *button) {
                     return button->isVisible() && button->text() == QZ_Localizable::text("登录");
                 });
                 return login == buttons.cend() ? nullptr : *login;
             })
        .waitFor(QStringLiteral("the login screen"), [] { return onTop("QZ_LoginViewController"); });
}

QZ_DemoTour QZ_AccountDemo::accountScreens(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // One set of codes is shared by all steps, because the phone number depends on the time it is
    // made. Registration, login and reset must name the same account, so a second Codes object
    // must not be created along the way.
    const auto codes = std::make_shared<const Codes>();
    // With the password newpass1 this gives newpass1x, so the reset really changes the password.
    // The confirmation refused earlier is newpass10, which differs from the password in its last
    // character only.
    const QString newPassword = codes->password + QStringLiteral("x");
    return QZ_DemoTour(QStringLiteral("account"))
        .require(QStringLiteral("the login screen"), [] { return onTop("QZ_LoginViewController"); })
        // Logging in with an empty form is refused before anything is sent.
        .tap(QStringLiteral("\"登录\" on the empty form"), onLoginFlow("mLoginBtn"))
        .waitForAlert(QStringLiteral("the empty form's alert"), "请输入用户名")
        .shoot(QStringLiteral("09a-login-check.png"))
        .answerAlert(QStringLiteral("the alert's button"), "请输入用户名", 0)
        .tap(QStringLiteral("\"注册\""), onLoginFlow("mRegisterBtn"))
        .waitFor(QStringLiteral("the registration screen"), [] { return onTop("QZ_RegisterViewController"); })
        .type(QStringLiteral("the new phone number"), onLoginFlow("mUsernameField"), codes->phone)
        .shoot(QStringLiteral("10-register.png"))
        .tap(QStringLiteral("the code button"), onLoginFlow("mVerifyCodeBtn"))
        // The pop-up's picture comes from the account service.
        .waitFor(QStringLiteral("the image code"),
                 [window] {
                     // The label can exist before its picture has arrived, so the pixmap is tested
                     // as well. Typing and the screenshot wait until there is a code to be seen.
                     auto *image = child<QLabel>(window, "mVertifyCodeImg");
                     return image && !image->pixmap().isNull();
                 })
        .type(QStringLiteral("the image code"), inWindow(window, "mVertifyCodeTF"), codes->imageCode)
        .shoot(QStringLiteral("11-captcha.png"))
        .tap(QStringLiteral("the pop-up's confirm button"), inWindow(window, "commitBtn"))
        .waitFor(QStringLiteral("the SMS code sent"),
                 [] {
                     auto *button = child<QPushButton>(topOfLoginFlow(), "mVerifyCodeBtn");
                     // The code button being disabled is taken as the sign that the SMS code was
                     // requested. It is looked up on the top screen of the flow, not in the pop-up
                     // that was just confirmed.
                     return button && !button->isEnabled();
                 })
        .type(QStringLiteral("the password"), onLoginFlow("mPasswordField"), codes->password)
        .type(QStringLiteral("the SMS code"), onLoginFlow("mEmailField"), codes->smsCode)
        .tap(QStringLiteral("the agreement's box"), onLoginFlow("mCheckBtn"))
        // A confirmation that differs is refused on the phone.
        .type(QStringLiteral("a confirmation that differs"), onLoginFlow("mConfirmField"), codes->password + QStringLiteral("0"))
        .tap(QStringLiteral("\"注册\" with the differing confirmation"), onLoginFlow("mRegisterBtn"))
        .waitForAlert(QStringLiteral("the confirmation's alert"), "两次密码输入不一致,请重新输入")
        .shoot(QStringLiteral("12a-register-check.png"))
        .answerAlert(QStringLiteral("the alert's button"), "两次密码输入不一致,请重新输入", 0)
        .type(QStringLiteral("the confirmation"), onLoginFlow("mConfirmField"), codes->password)
        .shoot(QStringLiteral("12-register-filled.png"))
        .tap(QStringLiteral("\"注册\""), onLoginFlow("mRegisterBtn"))
        .waitFor(QStringLiteral("the login screen with the new account"),
                 [codes] {
                     auto *name = child<QLineEdit>(topOfLoginFlow(), "mUsernameField");
                     // Both tests are needed. The registration screen has a field of the same name
                     // with the same number typed in, so the text alone would match before the
                     // login screen is back.
                     return onTop("QZ_LoginViewController") && name && name->text() == codes->phone;
                 })
        .shoot(QStringLiteral("13-login-filled.png"))
        .append(passwordUnlessKept(codes->password))
        .tap(QStringLiteral("\"登录\""), onLoginFlow("mLoginBtn"))
        .waitFor(QStringLiteral("the login of the new account"), [] { return QZ_GlobalData::shareQZData()->mLoginSuccess; })
        .act(QStringLiteral("tell of the new account"),
             [codes] { QTextStream(stdout) << "demo: registered " << codes->phone << " and logged in with it\n"; })
        .pause(kFollowUpMsecs)
        // The demo's own account logs in next: the new one leaves by the library's logout.
        .act(QStringLiteral("log out and open the login screen"),
             [window] {
                 // The logout runs first and the login screen is opened second, since the next
                 // steps need that screen with nobody logged in. mLoginSuccess has to be cleared
                 // as well before a later wait on it can mean a new login.
                 QZLib::shareQZ()->qzSureLogout();
                 QZLib::shareQZ()->gotoLoginWithLastUI(window);
             })
        .waitFor(QStringLiteral("the login screen after the logout"), [] { return onTop("QZ_LoginViewController"); })
        .tap(QStringLiteral("the reset password button"), onLoginFlow("mResetPasswordBtn"))
        .waitFor(QStringLiteral("the reset screen"), [] { return onTop("QZ_ResetPassFirstViewController"); })
        .type(QStringLiteral("the account to reset"), onLoginFlow("mAccountField"), codes->phone)
        .shoot(QStringLiteral("14-reset-first.png"))
        .tap(QStringLiteral("the reset screen's next button"), onLoginFlow("mNextBtn"))
        .waitFor(QStringLiteral("the reset code sent"), [] { return onTop("QZ_ResetPasswordViewController"); })
        .type(QStringLiteral("the new password"), onLoginFlow("mNewPassField"), newPassword)
        .type(QStringLiteral("the new password again"), onLoginFlow("mConfirmPassField"), newPassword)
        .type(QStringLiteral("the reset code"), onLoginFlow("mVerifyCodeField"), codes->resetCode)
        .shoot(QStringLiteral("15-reset-second.png"))
        .tap(QStringLiteral("the reset's confirm button"), onLoginFlow("mModifyBtn"))
        .waitFor(QStringLiteral("the password reset"), [] { return onTop("QZ_LoginViewController"); })
        .act(QStringLiteral("tell of the reset"),
             [codes] { QTextStream(stdout) << "demo: reset the password of " << codes->phone << "\n"; });
}

QZ_DemoTour QZ_AccountDemo::socialLogin(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // A Weibo user of its own for each run: the first login of a simulator registers it.
    const QString weiboUser = QStringLiteral("58%1").arg(QDateTime::currentSecsSinceEpoch() % 100000000, 8, 10, QLatin1Char('0'));
    // The share service's answer is scripted before the Weibo button is tapped, because the tap
    // asks for it. The wait then needs both the login flag and a closed flow, so that the
    // screenshot shows the app and not the login screen still in front.
    return QZ_DemoTour(QStringLiteral("social login"))
        .require(QStringLiteral("the login screen with its Weibo button"),
                 [] {
                     // A hidden button fails the requirement too, so the tour does not start where
                     // the login screen offers no Weibo login.
                     auto *weibo = child<QPushButton>(topOfLoginFlow(), "mSinaLoginBtn");
                     return onTop("QZ_LoginViewController") && weibo && weibo->isVisible();
                 })
        .act(QStringLiteral("the Weibo user's consent, as the share service would give it"),
             [weiboUser] { QZ_ShareService::shared()->scriptAuthorization(QZ_ShareService::Sina, QZ_ShareService::kResponseSuccess, weiboUser); })
        .tap(QStringLiteral("\"微博\""), onLoginFlow("mSinaLoginBtn"))
        .waitFor(QStringLiteral("the login of the Weibo account"),
                 [] { return QZ_GlobalData::shareQZData()->mLoginSuccess && !topOfLoginFlow(); })
        .pause(kFollowUpMsecs)
        .shoot(QStringLiteral("530-social-login-signed-in.png"))
        .act(QStringLiteral("tell of the Weibo account"),
             [] { QTextStream(stdout) << "demo: logged in as " << QZ_GlobalData::shareQZData()->mUserNameStr << " through Weibo\n"; })
        .act(QStringLiteral("log out and open the login screen"),
             [window] {
                 QZLib::shareQZ()->qzSureLogout();
                 QZLib::shareQZ()->gotoLoginWithLastUI(window);
             })
        .waitFor(QStringLiteral("the login screen after the logout"), [] { return onTop("QZ_LoginViewController"); });
}

// The stage is not used, as the finders start from the login flow. Name and password are typed in
// any case, unlike in logInAgain, and the last step polls watchesLocated() directly.
QZ_DemoTour QZ_AccountDemo::logIn(const QZ_DemoStage &, const QString &name, const QString &password)
{
    return QZ_DemoTour(QStringLiteral("login"))
        .waitFor(QStringLiteral("the login screen"), [] { return onTop("QZ_LoginViewController"); })
        .type(QStringLiteral("the demo account's name"), onLoginFlow("mUsernameField"), name)
        .type(QStringLiteral("the demo account's password"), onLoginFlow("mPasswordField"), password)
        .shoot(QStringLiteral("01-login.png"))
        .tap(QStringLiteral("\"登录\""), onLoginFlow("mLoginBtn"))
        .waitFor(QStringLiteral("the watches of the demo account located"), watchesLocated);
}

QZ_DemoTour QZ_AccountDemo::logInAgain(const QString &name, const QString &password)
{
    return QZ_DemoTour(QStringLiteral("login again"))
        .waitFor(QStringLiteral("the login screen"), [] { return onTop("QZ_LoginViewController"); })
        .then(QStringLiteral("the account's name, unless it was kept"),
              [name] {
                  QZ_DemoTour typed(QStringLiteral("name"));
                  auto *field = child<QLineEdit>(topOfLoginFlow(), "mUsernameField");
                  // The name is compared with the wanted one, not just tested for being empty. If
                  // another account's name was kept, it is typed anew; if the right one is there,
                  // no step is added. The password step after it can only test for an empty field.
                  if (field && field->text() != name)
                      typed.type(QStringLiteral("the account's name"), onLoginFlow("mUsernameField"), name);
                  return typed;
              })
        .append(passwordUnlessKept(password))
        .tap(QStringLiteral("\"登录\""), onLoginFlow("mLoginBtn"))
        .waitFor(QStringLiteral("the watches located again"), watchesLocated);
}
