/*
 * Plays a user through registration, login, logout and password reset by typing into and clicking
 * widgets found by object name. The steps run as a chain: one fills a screen, clicks, and hands
 * mSteps a condition that shows the result, and the next starts when it holds. topOfLoginFlow() is
 * looked up afresh because the top screen changes between steps. mCodes supplies the input, and
 * mLoggedIn keeps the login result until mSteps finishes and passes it to mDone.
 */
#include "QZ_AccountDemo.h"

#include "QZLib.h"
#include "QZ_BaseViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

namespace {
// 80 attempts for 20 s means one poll in 250 ms, so the waits of 20 attempts below last 5 s.
constexpr int kNetworkAttempts = 80; // 20 s for the simulated services to answer
constexpr int kSettleMsecs = 3000;

// Accepts a null parent and then returns null, so callers can pass topOfLoginFlow() without
// checking it first.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// A missing screen or button is passed over silently; the wait that follows the click is what
// shows whether it had an effect.
void click(QWidget *screen, const char *button)
{
    if (auto *b = child<QPushButton>(screen, button))
        b->click();
}
} // namespace

// The lambda reads mLoggedIn when the tour finishes, not when it is built, so a tour that ends
// before the login reports false.
QZ_AccountDemo::QZ_AccountDemo(QWidget *window, Codes codes, Screenshot screenshot, std::function<void(bool)> done,
                               QObject *parent)
    : QObject(parent), mWindow(window), mCodes(std::move(codes)), mScreenshot(std::move(screenshot)),
      mDone(std::move(done)),
      mSteps(new QZ_DemoSteps(QStringLiteral("account"), [this] { mDone(mLoggedIn); }, this))
{
}

// A flow that exists but is not presented counts as none, so a null result also means that the
// login screens are closed.
QZ_BaseViewController *QZ_AccountDemo::topOfLoginFlow() const
{
    QZ_NavigationController *flow = QZLib::shareQZ()->loginNavigation();
    return flow && flow->isPresented() ? flow->topViewController() : nullptr;
}

void QZ_AccountDemo::start()
{
    // Screens are told apart by object name, here and in the waits below, so renaming one breaks
    // the tour.
    QZ_BaseViewController *login = topOfLoginFlow();
    if (!login || login->objectName() != QLatin1String("QZ_LoginViewController")) {
        mSteps->finish(QStringLiteral("no login screen"));
        return;
    }
    // Logging in with an empty form is refused before anything is sent.
    click(login, "mLoginBtn");
    mSteps->waitForAlert(QStringLiteral("the empty form's alert"), "请输入用户名", [this] {
        mScreenshot(QStringLiteral("09a-login-check.png"));
        QZ_Demo::dismissAlerts(mWindow);
        openRegistrationScreen();
    });
}

void QZ_AccountDemo::openRegistrationScreen()
{
    // Opening this screen needs no answer from a service, hence the short limit of 20 attempts.
    click(topOfLoginFlow(), "mRegisterBtn");
    mSteps->waitFor(
        QStringLiteral("registration screen"),
        [this] { return topOfLoginFlow() && topOfLoginFlow()->objectName() == "QZ_RegisterViewController"; },
        [this] { openRegistration(); }, 20);
}

void QZ_AccountDemo::openRegistration()
{
    QZ_BaseViewController *screen = topOfLoginFlow();
    QZ_Demo::type(screen, "mUsernameField", mCodes.phone);
    mScreenshot(QStringLiteral("10-register.png"));
    click(screen, "mVerifyCodeBtn");
    // The pop-up's picture comes from the account service.
    mSteps->waitFor(
        QStringLiteral("image code"),
        [this] {
            // The search starts at the window because the pop-up need not be a child of the
            // registration screen. The label may exist before its picture arrives, so the pixmap
            // must be filled too.
            auto *image = child<QLabel>(mWindow, "mVertifyCodeImg");
            return image && !image->pixmap().isNull();
        },
        [this] { typeImageCode(); }, kNetworkAttempts);
}

void QZ_AccountDemo::typeImageCode()
{
    QWidget *popUp = child<QWidget>(mWindow, "QZ_RegistStaticVertifyCodeAlert");
    QZ_Demo::type(popUp, "mVertifyCodeTF", mCodes.imageCode);
    mScreenshot(QStringLiteral("11-captcha.png"));
    click(popUp, "commitBtn");
    mSteps->waitFor(
        QStringLiteral("SMS code sent"),
        [this] {
            // The code button going disabled is taken as the sign that the SMS code was sent; the
            // code itself comes from mCodes.
            auto *button = child<QPushButton>(topOfLoginFlow(), "mVerifyCodeBtn");
            return button && !button->isEnabled();
        },
        [this] { fillAndRegister(); }, kNetworkAttempts);
}

void QZ_AccountDemo::fillAndRegister()
{
    QZ_BaseViewController *screen = topOfLoginFlow();
    QZ_Demo::type(screen, "mPasswordField", mCodes.password);
    // The field named mEmailField takes the SMS code on this screen.
    QZ_Demo::type(screen, "mEmailField", mCodes.smsCode);
    if (auto *agree = child<QCheckBox>(screen, "mCheckBtn"))
        agree->setChecked(true);
    // A confirmation that differs is refused on the phone.
    QZ_Demo::type(screen, "mConfirmField", mCodes.password + QStringLiteral("0"));
    click(screen, "mRegisterBtn");
    mSteps->waitForAlert(QStringLiteral("the confirmation's alert"), "两次密码输入不一致,请重新输入", [this] {
        mScreenshot(QStringLiteral("12a-register-check.png"));
        QZ_Demo::dismissAlerts(mWindow);
        registerFilledForm();
    });
}

void QZ_AccountDemo::registerFilledForm()
{
    // Only the confirmation is typed again: the refused attempt left the screen open with the
    // phone, password, code and ticked box in place.
    QZ_BaseViewController *screen = topOfLoginFlow();
    QZ_Demo::type(screen, "mConfirmField", mCodes.password);
    mScreenshot(QStringLiteral("12-register-filled.png"));
    click(screen, "mRegisterBtn");
    mSteps->waitFor(
        QStringLiteral("registration"),
        [this] {
            // The registration screen has an mUsernameField with the same phone in it, so the text
            // alone would match at once. The object name shows that the login screen is back, and
            // the text that it took over the new phone.
            QZ_BaseViewController *top = topOfLoginFlow();
            auto *name = child<QLineEdit>(top, "mUsernameField");
            return top && top->objectName() == "QZ_LoginViewController" && name && name->text() == mCodes.phone;
        },
        [this] { logInAsNewAccount(); }, kNetworkAttempts);
}

void QZ_AccountDemo::logInAsNewAccount()
{
    QZ_BaseViewController *login = topOfLoginFlow();
    mScreenshot(QStringLiteral("13-login-filled.png"));
    // Without a keyring the new password could not be kept: the guardian types it.
    if (auto *password = child<QLineEdit>(login, "mPasswordField"); password && password->text().isEmpty())
        password->setText(mCodes.password);
    click(login, "mLoginBtn");
    mSteps->waitFor(
        QStringLiteral("login of the new account"), [] { return QZ_GlobalData::shareQZData()->mLoginSuccess; },
        [this] {
            // The success flag says only that someone is logged in; comparing the user name shows
            // that it is the new account.
            mLoggedIn = QZ_GlobalData::shareQZData()->mUserNameStr == mCodes.phone;
            QTextStream(stdout) << "demo: registered " << mCodes.phone << " and logged in with it\n";
            // The login's follow-up requests answer before the logout.
            mSteps->later([this] { logOutAndOpenReset(); }, kSettleMsecs);
        },
        kNetworkAttempts);
}

void QZ_AccountDemo::logOutAndOpenReset()
{
    // The logout comes first, so that the login flow opened next is that of a logged-out user,
    // from which the reset starts.
    QZLib::shareQZ()->qzSureLogout();
    QZLib::shareQZ()->gotoLoginWithLastUI(mWindow);
    mSteps->waitFor(
        QStringLiteral("login screen after logout"), [this] { return topOfLoginFlow() != nullptr; },
        [this] {
            click(topOfLoginFlow(), "mResetPasswordBtn");
            mSteps->waitFor(
                QStringLiteral("reset screen"),
                [this] {
                    return topOfLoginFlow() && topOfLoginFlow()->objectName() == "QZ_ResetPassFirstViewController";
                },
                [this] {
                    QZ_Demo::type(topOfLoginFlow(), "mAccountField", mCodes.phone);
                    mScreenshot(QStringLiteral("14-reset-first.png"));
                    click(topOfLoginFlow(), "mNextBtn");
                    // The second reset screen appearing stands for the code having been sent, so
                    // this wait gets the network limit, not the 20 attempts of the screen changes
                    // around it.
                    mSteps->waitFor(
                        QStringLiteral("reset code sent"),
                        [this] {
                            return topOfLoginFlow() &&
                                   topOfLoginFlow()->objectName() == "QZ_ResetPasswordViewController";
                        },
                        [this] { resetStepTwo(); }, kNetworkAttempts);
                },
                20);
        },
        20);
}

void QZ_AccountDemo::resetStepTwo()
{
    QZ_BaseViewController *screen = topOfLoginFlow();
    // The new password must differ from the registered one: "abc1" becomes "abc1x".
    // mCodes.password keeps the old value.
    const QString newPassword = mCodes.password + QStringLiteral("x");
    QZ_Demo::type(screen, "mNewPassField", newPassword);
    QZ_Demo::type(screen, "mConfirmPassField", newPassword);
    QZ_Demo::type(screen, "mVerifyCodeField", mCodes.resetCode);
    mScreenshot(QStringLiteral("15-reset-second.png"));
    click(screen, "mModifyBtn");
    // The return to the login screen is the sign of success; the tour does not log in with the new
    // password.
    mSteps->waitFor(
        QStringLiteral("password reset"),
        [this] { return topOfLoginFlow() && topOfLoginFlow()->objectName() == "QZ_LoginViewController"; },
        [this] { finishReset(); }, kNetworkAttempts);
}

void QZ_AccountDemo::finishReset()
{
    QTextStream(stdout) << "demo: reset the password of " << mCodes.phone << "\n";
    mSteps->finish();
}
