#pragma once

#include <QObject>
#include <QString>

class AppDelegate;
class QZ_HomeTabDemo;

// The demo run: tours the launch (splash or first-run guide) and the home tab's ads, opens the
// login screen, tours the account screens (registration, reset), types the demo account, logs in
// and saves a screenshot of each screen it reaches (the home tab logged out, login screen, tab
// controller after the login, the home tab's watches and story toy, the chat messages arriving
// from a watch, the page screen's tour, the settings hub and the Mine tab). With quitWhenDone the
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
    QZ_HomeTabDemo *homeTabDemo();

    AppDelegate *mApp;
    QString mLoginName;
    QString mPassword;
    QString mScreenshotDir;
    bool mQuitWhenDone;
    QZ_HomeTabDemo *mHomeTabDemo = nullptr;
    int mLayoutFindings = 0; // over every screenshot of the run
};
