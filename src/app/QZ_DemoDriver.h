#pragma once

#include <QObject>
#include <QString>

class AppDelegate;

// The demo run: opens the login screen, tours the account screens (registration, reset), types
// the demo account, logs in and saves a screenshot of each screen it reaches (login screen, tab
// controller after the login, then the page screen's tour). With quitWhenDone the
// application ends after the last screenshot (no display to look at).
class QZ_DemoDriver : public QObject {
    Q_OBJECT
public:
    QZ_DemoDriver(AppDelegate *app, const QString &loginName, const QString &password, const QString &screenshotDir,
                  bool quitWhenDone, QObject *parent = nullptr);
    void start();

private:
    void openLogin();
    void tourAccountScreens();
    void typeAndLogIn();
    void waitForLogin(int attemptsLeft);
    void finish(bool loggedIn);
    void finishWithTabs(bool loggedIn);
    void end(bool loggedIn);
    void saveScreenshot(const QString &name);

    AppDelegate *mApp;
    QString mLoginName;
    QString mPassword;
    QString mScreenshotDir;
    bool mQuitWhenDone;
};
