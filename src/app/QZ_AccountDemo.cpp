#include "QZ_AccountDemo.h"

#include "QZLib.h"
#include "QZ_BaseViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

namespace {
constexpr int kPollMsecs = 250;
constexpr int kNetworkAttempts = 80; // 20 s for the simulated services to answer
constexpr int kStepMsecs = 800;
constexpr int kSettleMsecs = 3000;

template<typename T>
T *child(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

void type(QWidget *screen, const char *field, const QString &text)
{
    if (auto *edit = child<QLineEdit>(screen, field))
        edit->setText(text);
}

void click(QWidget *screen, const char *button)
{
    if (auto *b = child<QPushButton>(screen, button))
        b->click();
}
} // namespace

QZ_AccountDemo::QZ_AccountDemo(QWidget *window, Codes codes, Screenshot screenshot, std::function<void(bool)> done,
                               QObject *parent)
    : QObject(parent), mWindow(window), mCodes(std::move(codes)), mScreenshot(std::move(screenshot)),
      mDone(std::move(done))
{
}

QZ_BaseViewController *QZ_AccountDemo::topOfLoginFlow() const
{
    QZ_NavigationController *flow = QZLib::shareQZ()->loginNavigation();
    return flow && flow->isPresented() ? flow->topViewController() : nullptr;
}

void QZ_AccountDemo::fail(const QString &why)
{
    QTextStream(stderr) << "demo: account tour stopped: " << why << "\n";
    mDone(mLoggedIn);
}

void QZ_AccountDemo::waitFor(const QString &what, std::function<bool()> ready, int attempts, std::function<void()> then)
{
    if (ready()) {
        QTimer::singleShot(kStepMsecs, this, std::move(then));
        return;
    }
    if (attempts <= 0) {
        fail(what);
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, what, ready = std::move(ready), attempts, then = std::move(then)] {
        waitFor(what, ready, attempts - 1, then);
    });
}

void QZ_AccountDemo::start()
{
    QZ_BaseViewController *login = topOfLoginFlow();
    if (!login || login->objectName() != QLatin1String("QZ_LoginViewController")) {
        fail(QStringLiteral("no login screen"));
        return;
    }
    click(login, "mRegisterBtn");
    waitFor(QStringLiteral("registration screen"),
            [this] { return topOfLoginFlow() && topOfLoginFlow()->objectName() == "QZ_RegisterViewController"; }, 20,
            [this] { openRegistration(); });
}

void QZ_AccountDemo::openRegistration()
{
    QZ_BaseViewController *screen = topOfLoginFlow();
    type(screen, "mUsernameField", mCodes.phone);
    mScreenshot(QStringLiteral("10-register.png"));
    click(screen, "mVerifyCodeBtn");
    // The pop-up's picture comes from the account service.
    waitFor(QStringLiteral("image code"), [this] {
        auto *image = child<QLabel>(mWindow, "mVertifyCodeImg");
        return image && !image->pixmap().isNull();
    }, kNetworkAttempts, [this] { typeImageCode(); });
}

void QZ_AccountDemo::typeImageCode()
{
    QWidget *popUp = child<QWidget>(mWindow, "QZ_RegistStaticVertifyCodeAlert");
    type(popUp, "mVertifyCodeTF", mCodes.imageCode);
    mScreenshot(QStringLiteral("11-captcha.png"));
    click(popUp, "commitBtn");
    waitFor(QStringLiteral("SMS code sent"), [this] {
        auto *button = child<QPushButton>(topOfLoginFlow(), "mVerifyCodeBtn");
        return button && !button->isEnabled();
    }, kNetworkAttempts, [this] { fillAndRegister(); });
}

void QZ_AccountDemo::fillAndRegister()
{
    QZ_BaseViewController *screen = topOfLoginFlow();
    type(screen, "mPasswordField", mCodes.password);
    type(screen, "mConfirmField", mCodes.password);
    type(screen, "mEmailField", mCodes.smsCode);
    if (auto *agree = child<QCheckBox>(screen, "mCheckBtn"))
        agree->setChecked(true);
    mScreenshot(QStringLiteral("12-register-filled.png"));
    click(screen, "mRegisterBtn");
    waitFor(QStringLiteral("registration"), [this] {
        QZ_BaseViewController *top = topOfLoginFlow();
        auto *name = child<QLineEdit>(top, "mUsernameField");
        return top && top->objectName() == "QZ_LoginViewController" && name && name->text() == mCodes.phone;
    }, kNetworkAttempts, [this] { logInAsNewAccount(); });
}

void QZ_AccountDemo::logInAsNewAccount()
{
    QZ_BaseViewController *login = topOfLoginFlow();
    mScreenshot(QStringLiteral("13-login-filled.png"));
    // Without a keyring the new password could not be kept: the guardian types it.
    if (auto *password = child<QLineEdit>(login, "mPasswordField"); password && password->text().isEmpty())
        password->setText(mCodes.password);
    click(login, "mLoginBtn");
    waitFor(QStringLiteral("login of the new account"), [] { return QZ_GlobalData::shareQZData()->mLoginSuccess; },
            kNetworkAttempts, [this] {
        mLoggedIn = QZ_GlobalData::shareQZData()->mUserNameStr == mCodes.phone;
        QTextStream(stdout) << "demo: registered " << mCodes.phone << " and logged in with it\n";
        // The login's follow-up requests answer before the logout.
        QTimer::singleShot(kSettleMsecs, this, [this] { logOutAndOpenReset(); });
    });
}

void QZ_AccountDemo::logOutAndOpenReset()
{
    QZLib::shareQZ()->qzSureLogout();
    QZLib::shareQZ()->gotoLoginWithLastUI(mWindow);
    waitFor(QStringLiteral("login screen after logout"), [this] { return topOfLoginFlow() != nullptr; }, 20, [this] {
        click(topOfLoginFlow(), "mResetPasswordBtn");
        waitFor(QStringLiteral("reset screen"), [this] {
            return topOfLoginFlow() && topOfLoginFlow()->objectName() == "QZ_ResetPassFirstViewController";
        }, 20, [this] {
            type(topOfLoginFlow(), "mAccountField", mCodes.phone);
            mScreenshot(QStringLiteral("14-reset-first.png"));
            click(topOfLoginFlow(), "mNextBtn");
            waitFor(QStringLiteral("reset code sent"), [this] {
                return topOfLoginFlow() && topOfLoginFlow()->objectName() == "QZ_ResetPasswordViewController";
            }, kNetworkAttempts, [this] { resetStepTwo(); });
        });
    });
}

void QZ_AccountDemo::resetStepTwo()
{
    QZ_BaseViewController *screen = topOfLoginFlow();
    const QString newPassword = mCodes.password + QStringLiteral("x");
    type(screen, "mNewPassField", newPassword);
    type(screen, "mConfirmPassField", newPassword);
    type(screen, "mVerifyCodeField", mCodes.resetCode);
    mScreenshot(QStringLiteral("15-reset-second.png"));
    click(screen, "mModifyBtn");
    waitFor(QStringLiteral("password reset"), [this] {
        return topOfLoginFlow() && topOfLoginFlow()->objectName() == "QZ_LoginViewController";
    }, kNetworkAttempts, [this] { finishReset(); });
}

void QZ_AccountDemo::finishReset()
{
    QTextStream(stdout) << "demo: reset the password of " << mCodes.phone << "\n";
    mDone(mLoggedIn);
}
