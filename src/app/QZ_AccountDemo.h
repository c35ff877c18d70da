#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class QZ_BaseViewController;
class QZ_DemoSteps;

// The demo's tour of the account screens, from the login screen on the login flow and back to it,
// logged out: registration of a new phone account through the image-code pop-up and the SMS code
// the simulated service sends (codes fixed by the demo world), a login with that account over the
// device server, then both steps of a password reset for it. A screenshot of each screen; then
// done() runs with whether the new account logged in.
class QZ_AccountDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;
    struct Codes {
        QString phone;     // the new account
        QString password;
        QString imageCode;
        QString smsCode;
        QString resetCode;
    };

    QZ_AccountDemo(QWidget *window, Codes codes, Screenshot screenshot, std::function<void(bool loggedIn)> done,
                   QObject *parent = nullptr);
    void start();

private:
    void openRegistrationScreen();
    void openRegistration();
    void typeImageCode();
    void fillAndRegister();
    void registerFilledForm();
    void logInAsNewAccount();
    void logOutAndOpenReset();
    void resetStepTwo();
    void finishReset();
    QZ_BaseViewController *topOfLoginFlow() const;

    QWidget *mWindow;
    Codes mCodes;
    Screenshot mScreenshot;
    std::function<void(bool)> mDone;
    bool mLoggedIn = false;
    QZ_DemoSteps *mSteps;
};
