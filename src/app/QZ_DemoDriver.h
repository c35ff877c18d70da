#pragma once

#include "QZ_DemoTourList.h"

#include <QByteArray>
#include <QHash>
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
// picture equal to any earlier one shows nothing new and is reported as an error. The run ends
// with a line that counts the screenshots, the layout findings, the repeated pictures and the
// tours that stopped early. The tours after the login are the list's (QZ_DemoTourList), or some
// of them for a quick look (then without the account screens' tour). With quitWhenDone the
// application ends after the last screenshot (no display to look at), failing on a repeated
// picture, a stopped tour or a tap that missed.
class QZ_DemoDriver : public QObject {
    Q_OBJECT
public:
    QZ_DemoDriver(AppDelegate *app, const QString &loginName, const QString &password, const QString &screenshotDir,
                  bool quitWhenDone, QList<QZ_DemoTourList::Entry> tours, QObject *parent = nullptr);
    void start();

private:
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
    QList<QZ_DemoTourList::Entry> mTours; // run after the login, in turn
    bool mAllTours;
    QZ_HomeTabDemo *mHomeTabDemo = nullptr;
    QHash<QByteArray, QString> mShotNames; // by a digest of the picture's pixels
    int mScreenshots = 0;
    int mRepeatedShots = 0;
    int mLayoutFindings = 0; // what the layout check finds at each screenshot
};
