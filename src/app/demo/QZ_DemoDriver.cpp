/*
 * Runs the demo tours one at a time, saves their pictures and sums up the result as an exit code.
 * start() chooses between a short series for an app that opens on its splash and a longer one that
 * logs in, after which runAfterLogin() goes on with the tours given to the constructor. Both hand
 * runInTurn() a list of functions that build tours, so a tour is built only when its turn comes.
 * saveScreenshot() is shared by all stages and keeps the counts that end() prints and judges.
 */
#include "QZ_DemoDriver.h"

#include "AppDelegate.h"
#include "QZ_AccountDemo.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoReport.h"
#include "QZ_DemoTourRun.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeTabDemo.h"
#include "QZ_LaunchDemo.h"
#include "QZ_LayoutCheck.h"
#include "QZ_NavigationController.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QPointer>
#include <QTextStream>
#include <memory>

// mAllTours reads the member mTours because the parameter has been moved from by then, so mTours
// has to be declared before it in the class. The comparison is by number of tours alone.
QZ_DemoDriver::QZ_DemoDriver(AppDelegate *app, const QString &loginName, const QString &password,
                             const QString &screenshotDir, bool quitWhenDone, QList<QZ_DemoTourList::Entry> tours,
                             QObject *parent)
    : QObject(parent), mApp(app), mLoginName(loginName), mPassword(password), mScreenshotDir(screenshotDir),
      mQuitWhenDone(quitWhenDone), mTours(std::move(tours)), mAllTours(mTours.size() == QZ_DemoTourList::all().size())
{
}

void QZ_DemoDriver::start()
{
    // Saving a picture does not create directories, so this comes before the first tour.
    QDir().mkpath(mScreenshotDir);
    // Before the login there is no tab controller yet: the tours have the window.
    const QZ_DemoStage stage{mApp->window(), nullptr, nullptr, [this](const QString &name) { saveScreenshot(name); }};
    // This series leaves out the tours given to the constructor. The false passed to end() keeps a
    // missing login from counting as a failure.
    if (QZ_LaunchDemo::opensOnSplash(mApp)) {
        runInTurn(stage,
                  {[stage, app = mApp] { return QZ_LaunchDemo::splash(stage, app); },
                   [stage] { return QZ_HomeTabDemo::returningUser(stage); }},
                  [this] { end(QZ_GlobalData::shareQZData()->mLoginSuccess, false); });
        return;
    }
    QList<Later> tours{[stage, app = mApp] { return QZ_LaunchDemo::firstRun(stage, app); },
                       [stage] { return QZ_HomeTabDemo::loggedOut(stage); },
                       [stage] { return QZ_LaunchDemo::ads(stage); },
                       [stage] { return QZ_AccountDemo::openLogin(stage); }};
    // A run of chosen tours is a quick look at them: the account screens are not among them.
    if (mAllTours)
        tours << [stage] { return QZ_AccountDemo::accountScreens(stage); }
              << [stage] { return QZ_AccountDemo::socialLogin(stage); };
    // Last in the list, because runAfterLogin() checks the login as soon as the list is used up.
    tours << [stage, name = mLoginName, password = mPassword] { return QZ_AccountDemo::logIn(stage, name, password); };
    runInTurn(stage, tours, [this] { runAfterLogin(); });
}

void QZ_DemoDriver::runAfterLogin()
{
    if (!QZ_GlobalData::shareQZData()->mLoginSuccess) {
        end(false);
        return;
    }
    auto *tabs = qobject_cast<QZ_CustomTabbarViewController *>(mApp->rootViewController());
    const QList<QZ_NavigationController *> stacks = tabs ? tabs->viewControllers() : QList<QZ_NavigationController *>();
    // selectedIndex() is read only when there are stacks, which also means that tabs is not null.
    QPointer<QZ_NavigationController> stack = stacks.isEmpty() ? nullptr : stacks.at(tabs->selectedIndex());
    const QZ_DemoStage stage{mApp->window(), tabs, stack, [this](const QString &name) { saveScreenshot(name); }};
    QList<Later> tours{[stage] { return QZ_HomeTabDemo::loggedIn(stage); }};
    for (const QZ_DemoTourList::Entry &entry : std::as_const(mTours))
        tours << [stage, build = entry.build] { return build(stage); };
    runInTurn(stage, tours, [this] { end(true); });
}

// Takes the first tour off its own copy of the list and calls itself with the rest when that tour
// ends. With three tours it is entered four times, the last time with an empty list, which calls
// last.
void QZ_DemoDriver::runInTurn(const QZ_DemoStage &stage, QList<Later> tours, std::function<void()> last)
{
    if (tours.isEmpty()) {
        last();
        return;
    }
    const Later tour = tours.takeFirst();
    // The next tour starts from the finished one's last step: the run goes once that has returned.
    const auto finished = std::make_shared<QPointer<QZ_DemoTourRun>>();
    // The callback needs the run that is still being constructed, so it shares a pointer that is
    // filled in afterwards. That has to happen before start(), or a tour that finished at once
    // would not be deleted.
    auto *run = new QZ_DemoTourRun(tour(), stage, [this, finished, stage, tours, last] {
        if (*finished)
            (*finished)->deleteLater();
        runInTurn(stage, tours, last);
    }, this);
    *finished = run;
    run->start();
}

// The exit code is 3 when an expected login is missing, whatever else happened, 4 for repeated
// pictures, stopped tours or missed taps, and 0 otherwise. Layout findings are printed but do not
// change it: 5 findings and nothing else still give 0.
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
    const bool faults = mRepeatedShots > 0 || !stopped.isEmpty() || missedTaps > 0;
    const int result = loginExpected && !loggedIn ? 3 : faults ? 4 : 0;
    if (mQuitWhenDone)
        QApplication::exit(result);
}

void QZ_DemoDriver::saveScreenshot(const QString &name)
{
    QWidget *window = mApp->window();
    if (!window)
        return;
    // The picture the next repaint shows: pending layouts first, then the window paints.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
    const QImage picture = window->grab().toImage();
    const QString path = QDir(mScreenshotDir).filePath(name);
    // A picture that could not be saved is neither counted nor compared, and its layout is not
    // checked.
    if (!picture.save(path)) {
        QTextStream(stderr) << "demo: could not save " << path << "\n";
        return;
    }
    ++mScreenshots;
    // One fixed format makes equal pictures give equal bytes. At 4 bytes a pixel the rows need no
    // padding, so no stray bytes enter the digest.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // The size goes in first because the pixel bytes do not show the shape: blank pictures of
    // 200x100 and 100x200 are both 80000 equal bytes.
    digest.addData(QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()));
    digest.addData(QByteArrayView(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes()));
    // The name kept is that of the first picture with this digest, so a third identical one is
    // also reported against the first.
    const QString earlier = mShotNames.value(digest.result());
    if (!earlier.isEmpty()) {
        ++mRepeatedShots;
        QTextStream(stderr) << "demo: error: " << name << " is the same picture as " << earlier
                            << ": the steps between them showed nothing new\n";
    } else {
        mShotNames.insert(digest.result(), name);
    }
    // Checks the live window, not the saved image, and does so for repeated pictures too.
    for (const QZ_LayoutCheck::Finding &finding : QZ_LayoutCheck::check(window)) {
        QTextStream(stdout) << "layout: " << name << ": " << finding.toString() << "\n";
        ++mLayoutFindings;
    }
}
