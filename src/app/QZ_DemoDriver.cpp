/*
 * Runs the whole demo as a chain of timers and callbacks and turns the result into an exit code.
 * The launch decides the route: a splash leads to the short tour of a returning user, anything
 * else through the login to the tours in mTours. Both routes meet in end(), which prints the
 * totals. The tours are handed a callback into saveScreenshot(), so their pictures feed the same
 * counters and the same search for repeats that end() reports on.
 */
#include "QZ_DemoDriver.h"

#include "AppDelegate.h"
#include "QZLib.h"
#include "QZ_GlobalData.h"
#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoReport.h"
#include "QZ_DemoSteps.h"
#include "QZ_AccountDemo.h"
#include "QZ_DemoTourList.h"
#include "QZ_DemoTourRun.h"
#include "QZ_HomeTabDemo.h"
#include "QZ_LaunchDemo.h"
#include "QZ_LayoutCheck.h"
#include "QZ_NavigationController.h"

#include <QApplication>
#include <QCryptographicHash>
#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kStepMsecs = 1500;
constexpr int kLoginPollMsecs = 500;
constexpr int kLoginAttempts = 40; // 20 s for the device server to answer

// Logged in, with every watch's latest position known.
bool watchesLocated()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantList devices = data->getTotalDeviceArray();
    // The empty list has to be ruled out here, because all_of() is true for an empty range and
    // would report success before any watch is known.
    if (!data->mLoginSuccess || devices.isEmpty())
        return false;
    return std::all_of(devices.cbegin(), devices.cend(), [data](const QVariant &device) {
        return !data->getOneDeviceLatestData(device.toMap().value(QStringLiteral("imei")).toString()).isEmpty();
    });
}
} // namespace

// mAllTours takes its count from mTours because the parameter has been moved from by then. This
// relies on mTours being declared before mAllTours in the class, as members are initialised in
// that order. Only the counts are compared, not the entries.
QZ_DemoDriver::QZ_DemoDriver(AppDelegate *app, const QString &loginName, const QString &password,
                             const QString &screenshotDir, bool quitWhenDone, QList<QZ_DemoTourList::Entry> tours,
                             QObject *parent)
    : QObject(parent), mApp(app), mLoginName(loginName), mPassword(password), mScreenshotDir(screenshotDir),
      mQuitWhenDone(quitWhenDone), mTours(std::move(tours)), mAllTours(mTours.size() == QZ_DemoTourList::all().size())
{
}

void QZ_DemoDriver::start()
{
    QDir().mkpath(mScreenshotDir);
    auto *launch = new QZ_LaunchDemo(mApp, [this](const QString &name) { saveScreenshot(name); }, this);
    QTimer::singleShot(kStepMsecs, this, [this, launch] {
        // sawSplash() is asked in the callback, once the launch part has ended. The other route
        // shows the logged-out home tab and the ads before openLogin(), while there is still no
        // login on screen.
        launch->start([this, launch] {
            if (launch->sawSplash()) {
                tourReturningUser();
                return;
            }
            homeTabDemo()->showLoggedOut([this, launch] { launch->showAds([this] { openLogin(); }); });
        });
    });
}

void QZ_DemoDriver::openLogin()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // With a login already in place there is nothing to type, so the run goes straight to the
    // tours.
    if (data->mLoginSuccess) {
        finish(true);
        return;
    }
    QZLib::shareQZ()->gotoLoginWithLastUI(mApp->rootViewController());
    // A run of chosen tours is a quick look at them: the account screens are not among them.
    QTimer::singleShot(kStepMsecs, this, mAllTours ? &QZ_DemoDriver::tourAccountScreens : &QZ_DemoDriver::typeAndLogIn);
}

// The number is 139 followed by the last eight digits of the time in seconds, padded with zeros:
// 1700000123 leaves 123 and gives 13900000123. Two runs started within the same second would share
// a number.
void QZ_DemoDriver::tourAccountScreens()
{
    // A phone number of its own for each run, so a simulator that already served a demo registers
    // it too; the codes are the ones the demo world fixes for the account service (demo-world.json).
    const QString phone = QStringLiteral("139%1").arg(QDateTime::currentSecsSinceEpoch() % 100000000, 8, 10, QLatin1Char('0'));
    const QZ_AccountDemo::Codes codes{phone, QStringLiteral("newpass1"), QStringLiteral("7315"), QStringLiteral("482916"),
                                      QStringLiteral("918273")};
    // The tour's outcome is ignored: the login that follows uses mLoginName and mPassword, not the
    // account registered here.
    auto *tour = new QZ_AccountDemo(
        mApp->window(), codes, [this](const QString &name) { saveScreenshot(name); },
        [this](bool) { typeAndLogIn(); }, this);
    tour->start();
}

void QZ_DemoDriver::typeAndLogIn()
{
    QZ_NavigationController *flow = QZLib::shareQZ()->loginNavigation();
    QWidget *login = flow ? flow->topViewController() : nullptr;
    if (!login) {
        QTextStream(stderr) << "demo: no login screen\n";
        finish(false);
        return;
    }
    // The widgets are found by object name, so renaming one in the login screen makes its lookup
    // null. The typing or the click is then skipped without a message, and the run still goes on
    // to poll for the login.
    auto *name = login->findChild<QLineEdit *>(QStringLiteral("mUsernameField"));
    auto *password = login->findChild<QLineEdit *>(QStringLiteral("mPasswordField"));
    auto *button = login->findChild<QPushButton *>(QStringLiteral("mLoginBtn"));
    if (name && password) {
        name->setText(mLoginName);
        password->setText(mPassword);
    }
    saveScreenshot(QStringLiteral("01-login.png"));
    if (button)
        button->click();
    waitForLogin(kLoginAttempts);
}

// Checks first and waits afterwards: starting from 40 there are 41 checks with 40 pauses of 500 ms
// between them, 20 s in all. When the attempts run out, a login that succeeded still counts, even
// if some watch has no position yet.
void QZ_DemoDriver::waitForLogin(int attemptsLeft)
{
    if (watchesLocated()) {
        QTimer::singleShot(kStepMsecs / 3, this, [this] { finish(true); });
        return;
    }
    if (attemptsLeft == 0) {
        finish(QZ_GlobalData::shareQZData()->mLoginSuccess);
        return;
    }
    QTimer::singleShot(kLoginPollMsecs, this, [this, attemptsLeft] { waitForLogin(attemptsLeft - 1); });
}

// Passes false for loginExpected, so a guardian who comes back logged out does not make the run
// fail with code 3. The wait is bounded by its own counter, which lets the step go ahead on the
// 24th poll that finds the watches not located.
void QZ_DemoDriver::tourReturningUser()
{
    // After the splash, the home tab with the watches the automatic login brought back, then the
    // Mine tab with the guardian's account (both logged out when no login was kept).
    auto *steps = new QZ_DemoSteps(
        QStringLiteral("returning user"), [this] { end(QZ_GlobalData::shareQZData()->mLoginSuccess, false); }, this);
    // Without a keyring the password was not kept and the guardian comes back logged out.
    steps->waitFor(QStringLiteral("the home tab after the launch"),
                   [polls = 0]() mutable { return watchesLocated() || ++polls >= 24; }, [this, steps] {
        saveScreenshot(QStringLiteral("130-returning-home.png"));
        auto *tabs = qobject_cast<QZ_CustomTabbarViewController *>(mApp->rootViewController());
        if (!tabs || tabs->viewControllers().isEmpty()) {
            steps->finish(QStringLiteral("no tab bar"));
            return;
        }
        // Mine is taken to be the last tab: with four stacks the index is 3.
        const int mine = int(tabs->viewControllers().size()) - 1;
        // The bar and the controller are each told the index, the one for the selected button and
        // the other for the page shown.
        tabs->mTabBarView()->setMSelectIndex(mine);
        tabs->setTabBarSelectIndex(mine);
        steps->later([this, steps] {
            saveScreenshot(QStringLiteral("131-returning-mine.png"));
            steps->finish();
        });
    });
}

void QZ_DemoDriver::finish(bool loggedIn)
{
    // A login that never completed leaves its flow on screen: take it away to show the tabs.
    QZ_NavigationController *flow = QZLib::shareQZ()->loginNavigation();
    if (flow && flow->isPresented()) {
        flow->dismissViewController();
        // finishWithTabs() reads the tab controller's current state, so the login flow gets 500 ms
        // to leave first.
        QTimer::singleShot(kStepMsecs / 3, this, [this, loggedIn] { finishWithTabs(loggedIn); });
        return;
    }
    finishWithTabs(loggedIn);
}

// The tours run after a failed login too; loggedIn is only carried through to end().
void QZ_DemoDriver::finishWithTabs(bool loggedIn)
{
    // The home tab that the login leads to is shot by its own tour (18).
    auto *tabs = qobject_cast<QZ_CustomTabbarViewController *>(mApp->rootViewController());
    const QList<QZ_NavigationController *> stacks = tabs ? tabs->viewControllers() : QList<QZ_NavigationController *>();
    // selectedIndex() is reached only with a non-empty list, which also means that tabs is not
    // null.
    QPointer<QZ_NavigationController> stack = stacks.isEmpty() ? nullptr : stacks.at(tabs->selectedIndex());
    const QZ_DemoStage stage{mApp->window(), tabs, stack, [this](const QString &name) { saveScreenshot(name); }};
    QList<Tour> tours;
    // Each lambda holds its own copies of the stage and the entry, as it runs long after this loop
    // has ended. entry.build() is called inside it, so a tour's steps are built when its turn
    // comes and not all in advance.
    for (const QZ_DemoTourList::Entry &entry : mTours)
        tours << [this, stage, entry](Next next) { (new QZ_DemoTourRun(entry.build(stage), stage, next, this))->start(); };
    homeTabDemo()->showLoggedIn([this, tours, loggedIn] { runInTurn(tours, [this, loggedIn] { end(loggedIn); }); });
}

// Builds the chain from the back. For tours A and B, next is first last, then "B, then last", then
// "A, then B, then last", and calling it starts A. An empty list runs last at once. A tour has to
// call the Next it is given, or the run stops there.
void QZ_DemoDriver::runInTurn(const QList<Tour> &tours, Next last)
{
    Next next = std::move(last);
    for (auto tour = tours.crbegin(); tour != tours.crend(); ++tour)
        next = [run = *tour, next] { run(next); };
    next();
}

// Created on first use and then shared, so the logged-out and logged-in parts run on the same
// object. It takes the window at that moment.
QZ_HomeTabDemo *QZ_DemoDriver::homeTabDemo()
{
    if (!mHomeTabDemo)
        mHomeTabDemo = new QZ_HomeTabDemo(mApp->window(), [this](const QString &name) { saveScreenshot(name); }, this);
    return mHomeTabDemo;
}

void QZ_DemoDriver::end(bool loggedIn, bool loginExpected)
{
    QTextStream(stdout) << (loggedIn ? "demo: logged in as " : "demo: login did not complete for ") << mLoginName
                        << ", screenshots in " << QDir(mScreenshotDir).absolutePath() << "\n";
    const QStringList &stopped = QZ_DemoReport::stoppedTours();
    const int missedTaps = int(QZ_DemoReport::missedTaps().size());
    QTextStream(stdout) << "demo: " << mScreenshots << " screenshots, " << mLayoutFindings << " layout findings, "
                        << mRepeatedShots << " repeated pictures, " << stopped.size() << " stopped tours, " << missedTaps
                        << " missed taps\n";
    for (const QString &tour : stopped)
        QTextStream(stdout) << "demo: stopped: " << tour << "\n";
    // Layout findings are printed but do not count as faults.
    const bool faults = mRepeatedShots > 0 || !stopped.isEmpty() || missedTaps > 0;
    // A missing login outranks the other faults: one stopped tour gives 4 after a good login, but
    // 3 when an expected login failed.
    const int result = loginExpected && !loggedIn ? 3 : faults ? 4 : 0;
    // Deferred to the event loop so that the callbacks leading here return before the application
    // exits.
    if (mQuitWhenDone)
        QTimer::singleShot(0, qApp, [result] { QApplication::exit(result); });
}

void QZ_DemoDriver::saveScreenshot(const QString &name)
{
    QWidget *window = mApp->window();
    // Without a window the call does nothing and no counter changes.
    if (!window)
        return;
    QZ_Demo::answerWorldAlerts(window);
    // The picture the next repaint shows: pending layouts first, then the window paints.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
    const QImage picture = window->grab().toImage();
    const QString path = QDir(mScreenshotDir).filePath(name);
    if (!picture.save(path)) {
        QTextStream(stderr) << "demo: could not save " << path << "\n";
        return;
    }
    ++mScreenshots;
    // One fixed format makes the bytes comparable between pictures. At four bytes a pixel the rows
    // need no padding, so the digest covers pixels alone.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // The size goes in first, as equal bytes can belong to different shapes: a blank 2x3 and a
    // blank 3x2 picture are both 24 bytes.
    digest.addData(QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()));
    digest.addData(QByteArrayView(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes()));
    // An empty name means the digest is new. Only the first picture's name is stored, so a third
    // identical picture is reported against the first, not the second.
    const QString earlier = mShotNames.value(digest.result());
    if (!earlier.isEmpty()) {
        ++mRepeatedShots;
        QTextStream(stderr) << "demo: error: " << name << " is the same picture as " << earlier
                            << ": the steps between them showed nothing new\n";
    } else {
        mShotNames.insert(digest.result(), name);
    }
    for (const QZ_LayoutCheck::Finding &finding : QZ_LayoutCheck::check(window)) {
        QTextStream(stdout) << "layout: " << name << ": " << finding.toString() << "\n";
        ++mLayoutFindings;
    }
}
