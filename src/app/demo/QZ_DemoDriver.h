#pragma once

#include "QZ_DemoTourList.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class AppDelegate;

// The demo run: tours the launch (splash or first-run guide), the home tab logged out and its
// ads, opens the login screen, tours the account screens (registration, reset), types the demo
// account, logs in, then runs the tours after the login: the home tab logged in and the list's
// (QZ_DemoTourList), or some of them for a quick look (then without the account screens' tour).
// A start on the splash is a returning user's: it shows the splash, then the home tab and the Mine
// tab, and ends. Each picture is what the window's next repaint shows (the tour's shot step has
// answered the world's own alerts unless one is its point); a picture equal to any earlier one shows nothing new and is reported as an
// error. The run ends with a line that counts the screenshots, the layout findings, the repeated
// pictures, the tours that stopped early and the taps that missed. With quitWhenDone the
// application ends after the last screenshot (no display to look at), failing on a login that did
// not complete, a repeated picture, a stopped tour or a tap that missed.
class QZ_DemoDriver : public QObject {
    Q_OBJECT
public:
    QZ_DemoDriver(AppDelegate *app, const QString &loginName, const QString &password, const QString &screenshotDir,
                  bool quitWhenDone, QList<QZ_DemoTourList::Entry> tours, QObject *parent = nullptr);
    void start();

private:
    // A tour built when its turn comes, from what the screens show then.
    using Later = std::function<QZ_DemoTour()>;

    void runAfterLogin();
    // Runs the tours one after another on the stage, then last.
    void runInTurn(const QZ_DemoStage &stage, QList<Later> tours, std::function<void()> last);
    void end(bool loggedIn, bool loginExpected = true);
    void saveScreenshot(const QString &name);

    AppDelegate *mApp;
    QString mLoginName;
    QString mPassword;
    QString mScreenshotDir;
    bool mQuitWhenDone;
    QList<QZ_DemoTourList::Entry> mTours; // run after the login, in turn
    bool mAllTours;
    QHash<QByteArray, QString> mShotNames; // by a digest of the picture's pixels
    int mScreenshots = 0;
    int mRepeatedShots = 0;
    int mLayoutFindings = 0; // what the layout check finds at each screenshot
};
