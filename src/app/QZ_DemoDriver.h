#pragma once

#include <QImage>
#include <QObject>
#include <QList>
#include <QString>
#include <functional>

class AppDelegate;
class QZ_HomeTabDemo;

// The demo run: tours the launch (splash or first-run guide) and the home tab's ads, opens the
// login screen, tours the account screens (registration, reset), types the demo account, logs in
// and saves a screenshot of each screen it reaches (the home tab logged out, login screen, tab
// controller after the login, the home tab's watches and story toy, the chat messages arriving
// from a watch, the page screen's tour, the settings hub and the Mine tab). A start on the splash
// is a returning user's: it shows the splash, then the home tab and the Mine tab, and ends. Each
// picture is what the window's next repaint shows, after the world's own alerts are answered; a
// step whose picture equals the one before changed nothing and is reported as an error. The run
// ends with a line that counts the screenshots and the layout findings. With quitWhenDone the
// application ends after the last screenshot (no display to look at), failing when a step
// changed nothing.
class QZ_DemoDriver : public QObject {
    Q_OBJECT
public:
    QZ_DemoDriver(AppDelegate *app, const QString &loginName, const QString &password, const QString &screenshotDir,
                  bool quitWhenDone, QObject *parent = nullptr);
    void start();

private:
    using Screenshot = std::function<void(const QString &name)>;
    using Next = std::function<void()>;
    using Tour = std::function<void(Next next)>;

    void openLogin();
    void tourAccountScreens();
    void typeAndLogIn();
    void waitForLogin(int attemptsLeft);
    void tourReturningUser();
    void finish(bool loggedIn);
    void finishWithTabs(bool loggedIn);
    // Runs the tours one after another, then last.
    static void runInTurn(const QList<Tour> &tours, Next last);
    void end(bool loggedIn, bool loginExpected = true);
    void saveScreenshot(const QString &name);
    QZ_HomeTabDemo *homeTabDemo();

    AppDelegate *mApp;
    QString mLoginName;
    QString mPassword;
    QString mScreenshotDir;
    bool mQuitWhenDone;
    QZ_HomeTabDemo *mHomeTabDemo = nullptr;
    QImage mLastPicture;
    QString mLastName;
    int mScreenshots = 0;
    int mUnchangedSteps = 0;
    int mLayoutFindings = 0; // what the layout check finds at each screenshot
};
