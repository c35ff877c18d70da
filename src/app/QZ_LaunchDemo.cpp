/*
 * Runs two tours that share mDone: start() follows the launch from whatever root controller the
 * app has to the tab bar, and showAds() turns the home banner, opens an ad and goes back. Both
 * poll with single-shot timers and a falling count of attempts, so a screen that does not come
 * delays the tour without blocking it. showAds() overwrites mDone, so it must wait until the
 * callback given to start() has run.
 */
#include "QZ_LaunchDemo.h"

#include "AppDelegate.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoReport.h"
#include "QZ_DynamicLaunchViewController.h"
#include "QZ_HomeAdBanner.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_UserGuidePageViewController.h"
#include "QZ_WebView.h"
#include "QZ_WebViewController.h"

#include <QPushButton>
#include <algorithm>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int kPaintMsecs = 600;
// With this interval, 40 attempts add up to 40 × 250 ms, about 10 s.
constexpr int kPollMsecs = 250;
constexpr int kTabsAttempts = 40; // the splash's 3 s and the guide's transition, with room
constexpr int kAdsAttempts = 40;  // the ad list and its pictures from the simulator
} // namespace

QZ_LaunchDemo::QZ_LaunchDemo(AppDelegate *app, Screenshot screenshot, QObject *parent)
    : QObject(parent), mApp(app), mScreenshot(std::move(screenshot))
{
}

// The root controller's type tells how far the launch has come. When the tabs are already there,
// the wait ends at its first look.
void QZ_LaunchDemo::start(std::function<void()> done)
{
    mDone = std::move(done);
    if (qobject_cast<QZ_DynamicLaunchViewController *>(mApp->rootViewController())) {
        mSawSplash = true;
        mScreenshot(QStringLiteral("23-launch-splash.png"));
        waitForTabs(kTabsAttempts);
    } else if (qobject_cast<QZ_UserGuidePageViewController *>(mApp->rootViewController())) {
        tourGuide();
    } else {
        waitForTabs(kTabsAttempts);
    }
}

void QZ_LaunchDemo::tourGuide()
{
    auto *guide = qobject_cast<QZ_UserGuidePageViewController *>(mApp->rootViewController());
    mScreenshot(QStringLiteral("20-guide-first-page.png"));
    QScrollArea *pages = guide->mainScrollView();
    // The pages lie side by side, each as wide as the scroll area: with 3 pages of 320 the last
    // begins at (3 - 1) × 320 = 640.
    pages->horizontalScrollBar()->setValue((guide->pageCount() - 1) * pages->width());
    // Moving the scroll bar from code is no drag, so the handler for the end of a scroll is called
    // by hand.
    guide->scrollViewDidEndDecelerating();
    QTimer::singleShot(kPaintMsecs, this, [this, guide = QPointer<QZ_UserGuidePageViewController>(guide)] {
        mScreenshot(QStringLiteral("21-guide-last-page.png"));
        if (guide)
            guide->enterButton()->click();
        waitForTabs(kTabsAttempts);
    });
}

// Running out of attempts ends the wait just as the tabs do, so the callback runs in both cases.
void QZ_LaunchDemo::waitForTabs(int attemptsLeft)
{
    if (qobject_cast<QZ_CustomTabbarViewController *>(mApp->rootViewController()) || attemptsLeft == 0) {
        QTimer::singleShot(kPaintMsecs, this, [this] { mDone(); });
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, attemptsLeft] { waitForTabs(attemptsLeft - 1); });
}

void QZ_LaunchDemo::showAds(std::function<void()> done)
{
    mDone = std::move(done);
    waitForAds(kAdsAttempts);
}

// Looked up at each use because the root controller changes during the launch; null until a home
// tab exists.
QZ_MainViewController *QZ_LaunchDemo::home() const
{
    QWidget *root = mApp->rootViewController();
    return root ? root->findChild<QZ_MainViewController *>() : nullptr;
}

void QZ_LaunchDemo::waitForAds(int attemptsLeft)
{
    QZ_MainViewController *tab = home();
    // After the last attempt the tour still takes its picture and tries to open an ad, with or
    // without a list.
    if ((tab && !tab->mTopView()->mAdInfoArr().isEmpty()) || attemptsLeft == 0) {
        // A drag by hand over half the banner turns it to its next ad; time for the pictures to
        // arrive and the slide to end.
        if (tab) {
            QWidget *banner = tab->mTopView()->mAdScrollView()->viewport();
            // A negative distance drags to the left: a banner 320 wide is moved by -160.
            QZ_DemoPointer::drag(banner, QPoint(-banner->width() / 2, 0));
        }
        QTimer::singleShot(kPaintMsecs * 2, this, [this] {
            mScreenshot(QStringLiteral("22-home-ads.png"));
            openAd();
        });
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, attemptsLeft] { waitForAds(attemptsLeft - 1); });
}

void QZ_LaunchDemo::openAd()
{
    // A tap on the ad the banner shows opens its page over the home tab.
    QZ_MainViewController *tab = home();
    // The button's name ends with the page number, so page 2 is looked up as adButton_2. If there
    // is no such button, the tour ends without opening a page.
    const QString name = QStringLiteral("adButton_%1").arg(tab ? tab->mTopView()->mAdScrollView()->currentPage() : 0);
    auto *ad = tab ? tab->findChild<QPushButton *>(name) : nullptr;
    if (!ad) {
        mDone();
        return;
    }
    QZ_DemoPointer::tap(ad);
    waitForAdPage(kAdsAttempts);
}

void QZ_LaunchDemo::waitForAdPage(int attemptsLeft)
{
    QZ_MainViewController *tab = home();
    QZ_NavigationController *navigation = tab ? tab->navigationController() : nullptr;
    auto *page = navigation ? qobject_cast<QZ_WebViewController *>(navigation->topViewController()) : nullptr;
    // Looks through the whole window, so a visible indicator on any screen keeps the wait going,
    // not just the ad page's own.
    const auto spinning = [this] {
        const QList<QZ_BusyIndicatorView *> indicators = mApp->window()->findChildren<QZ_BusyIndicatorView *>();
        return std::any_of(indicators.cbegin(), indicators.cend(), [](QWidget *view) { return view->isVisible(); });
    };
    // Loaded: its title has come and its indicator has gone.
    if (page && page->mWebview() && !page->mWebview()->title().isEmpty() && !spinning()) {
        mScreenshot(QStringLiteral("22a-ad-page.png"));
        page->naviBackBtnAction();
        QTimer::singleShot(kPaintMsecs, this, [this] { mDone(); });
        return;
    }
    // Tested after the check for a loaded page, so the last attempt can still succeed. Giving up
    // is reported and the callback runs all the same.
    if (attemptsLeft == 0) {
        QZ_DemoReport::tourStopped(QStringLiteral("launch"), QStringLiteral("the ad's page did not open"));
        mDone();
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, attemptsLeft] { waitForAdPage(attemptsLeft - 1); });
}
