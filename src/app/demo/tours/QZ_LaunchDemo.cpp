/*
 * Builds the scripted steps that take the app from its launch to the tab bar and then through the
 * home banner's ads. The steps hold lambdas that look the screens up when they run, because the
 * root controller is replaced along the way. The splash and first-run tours share one ending, a
 * wait on the root controller's type. The ads tour starts from the home tab in the window, finds
 * the banner and the opened page through it, and ends once that page has left the top.
 */
#include "QZ_LaunchDemo.h"

#include "AppDelegate.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_Demo.h"
#include "QZ_DemoPagePaint.h"
#include "QZ_DynamicLaunchViewController.h"
#include "QZ_HomeAdBanner.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_UserGuidePageViewController.h"
#include "QZ_WebView.h"
#include "QZ_WebViewController.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
// The splash's 3 s and the guide's transition, with room.
constexpr int kTabsAttempts = 40;
// The simulator's second ad is the one that opens a page.
constexpr int kAdWithPage = 1;

// The root controller's type is the sign: qobject_cast gives null for the splash, the guide or no
// root at all, so the wait goes on until the tab bar controller has taken their place. It passes
// its own number of attempts instead of the default.
QZ_DemoTour untilTabs(AppDelegate *app)
{
    return QZ_DemoTour(QStringLiteral("the tab bar"))
        .waitFor(QStringLiteral("the tab bar"),
                 [app] { return qobject_cast<QZ_CustomTabbarViewController *>(app->rootViewController()) != nullptr; },
                 kTabsAttempts);
}

// Null as soon as another controller is the root, for example after the enter button has led on to
// the tab bar, so the lambdas that run later ask again.
QZ_UserGuidePageViewController *guide(AppDelegate *app)
{
    return qobject_cast<QZ_UserGuidePageViewController *>(app->rootViewController());
}

// The guide's pages, turned by a finger one after another to the last.
QZ_DemoTour guidePages(AppDelegate *app)
{
    // The guide must be the root when this is called: its page count and width are read while the
    // steps are being built.
    QZ_DemoTour pages(QStringLiteral("the guide's pages"));
    pages.shoot(QStringLiteral("20-guide-first-page.png"));
    // With 4 pages the loop queues 3 swipes, named for pages 2, 3 and 4; with a single page it
    // queues none. The finger travels 3/5 of the width to the left, so a view 400 wide gives a
    // drag of -240.
    for (int page = 1; page < guide(app)->pageCount(); ++page)
        pages.drag(QStringLiteral("a swipe to the guide's page %1").arg(page + 1),
                   [app]() -> QWidget * { return guide(app) ? guide(app)->mainScrollView()->viewport() : nullptr; },
                   QPoint(-guide(app)->mainScrollView()->width() * 3 / 5, 0));
    return pages.shoot(QStringLiteral("21-guide-last-page.png"))
        .tap(QStringLiteral("\"立即体验\""), [app]() -> QWidget * { return guide(app) ? guide(app)->enterButton() : nullptr; });
}

// Searches the whole widget tree under the window and gives null while no home tab is in it.
QZ_MainViewController *launchedHome(QWidget *window)
{
    return window->findChild<QZ_MainViewController *>();
}

QZ_HomeAdBanner *banner(QWidget *window)
{
    QZ_MainViewController *tab = launchedHome(window);
    return tab ? tab->mTopView() : nullptr;
}

// Answers two questions: a web page on top of the home tab's navigation means the ad has opened,
// and null is taken at the end of the tour as being home again.
QZ_WebViewController *adPage(QWidget *window)
{
    QZ_MainViewController *tab = launchedHome(window);
    QZ_NavigationController *navigation = tab ? tab->navigationController() : nullptr;
    return navigation ? qobject_cast<QZ_WebViewController *>(navigation->topViewController()) : nullptr;
}

// Looks at the indicators of the whole window, so a spinner on another visible screen holds the
// wait as well. isVisible() is false inside a hidden parent, which leaves out indicators on hidden
// pages.
bool spinning(QWidget *window)
{
    const QList<QZ_BusyIndicatorView *> indicators = window->findChildren<QZ_BusyIndicatorView *>();
    return std::any_of(indicators.cbegin(), indicators.cend(), [](QWidget *view) { return view->isVisible(); });
}
} // namespace

// Judges by the root controller at the moment of the call, so it has to be asked before the tab
// bar replaces the splash; after that it answers false.
bool QZ_LaunchDemo::opensOnSplash(AppDelegate *app)
{
    return qobject_cast<QZ_DynamicLaunchViewController *>(app->rootViewController()) != nullptr;
}

QZ_DemoTour QZ_LaunchDemo::splash(const QZ_DemoStage &stage, AppDelegate *app)
{
    // Copied out of the stage because the lambdas run after this function has returned.
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("launch"))
        .waitFor(QStringLiteral("the window shown"), [window] { return window->isVisible(); })
        .shoot(QStringLiteral("23-launch-splash.png"))
        .append(untilTabs(app));
}

// The guide is looked for when its step is reached, after the window has shown. Without one an
// empty tour takes its place and the wait for the tab bar follows at once.
QZ_DemoTour QZ_LaunchDemo::firstRun(const QZ_DemoStage &stage, AppDelegate *app)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("launch"))
        .waitFor(QStringLiteral("the window shown"), [window] { return window->isVisible(); })
        .then(QStringLiteral("the guide, on a first run of this version"),
              [app] { return guide(app) ? guidePages(app) : QZ_DemoTour(QStringLiteral("no guide")); })
        .append(untilTabs(app));
}

// The first wait, for a banner whose ad array is filled, is what lets the later steps use the
// banner's pager directly.
QZ_DemoTour QZ_LaunchDemo::ads(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("ads"))
        .waitFor(QStringLiteral("the simulator's ads in the banner"),
                 [window] { return banner(window) && !banner(window)->mAdInfoArr().isEmpty(); })
        // Drags by hand over half the banner turn it to its second ad, the one with a page: the
        // banner turns on its own every few seconds, so where it stands now decides the way.
        .then(QStringLiteral("swipes to the banner's second ad"),
              [window] {
                  QZ_PagedScrollArea *pager = banner(window)->mAdScrollView();
                  QWidget *strip = pager->viewport();
                  // A finger moving left brings the next page, so onward is negative in x and the
                  // way back is its opposite.
                  const QPoint onward(-strip->width() / 2, 0);
                  QZ_DemoTour swipes(QStringLiteral("swipes"));
                  const auto swipe = [&swipes, strip](const QString &what, const QPoint &by) {
                      swipes.drag(what, [strip] { return strip; }, by);
                  };
                  // Both tests read the page as it stands now, since the swipes are only queued
                  // here. Page 0 gets one swipe onward; page 1 gets one back and one onward and
                  // ends where it began; page 2 gets one back. An else between them would leave
                  // page 1 with the swipe back alone.
                  if (pager->currentPage() >= kAdWithPage)
                      swipe(QStringLiteral("a swipe back over the banner"), -onward);
                  if (pager->currentPage() <= kAdWithPage)
                      swipe(QStringLiteral("a swipe over the banner"), onward);
                  return swipes;
              })
        .waitFor(QStringLiteral("the banner on its second ad"),
                 [window] { return banner(window)->mAdScrollView()->currentPage() == kAdWithPage; })
        .shoot(QStringLiteral("22-home-ads.png"))
        .tap(QStringLiteral("the ad the banner shows"),
             [window]() -> QWidget * {
                 QZ_HomeAdBanner *ads = banner(window);
                 const int page = ads ? ads->mAdScrollView()->currentPage() : -1;
                 // The pager's page serves as the index of the ad's button. Without a banner the
                 // page is -1, and an index outside the list gives null instead of reaching at().
                 return ads && page >= 0 && page < ads->adButtons().size() ? ads->adButtons().at(page) : nullptr;
             })
        // Loaded: its title has come, its indicator has gone and the page has painted.
        .waitFor(QStringLiteral("the ad's page loaded"),
                 [window] {
                     QZ_WebViewController *page = adPage(window);
                     return page && page->mWebview() && !page->mWebview()->title().isEmpty() && !spinning(window)
                         && QZ_DemoPagePaint::painted(page->mWebview());
                 })
        .shoot(QStringLiteral("22a-ad-page.png"))
        .tap(QStringLiteral("the ad page's back button"),
             [window]() -> QWidget * {
                 // The bar shows the screen's items while it is on top.
                 QZ_WebViewController *page = adPage(window);
                 QZ_NavigationController *navigation = page ? page->navigationController() : nullptr;
                 const QList<QPushButton *> buttons = navigation ? navigation->findChildren<QPushButton *>(QStringLiteral("naviBackBtn"))
                                                                 : QList<QPushButton *>();
                 // Several buttons can carry this name, so the first visible one is taken. Without
                 // a navigation the list is empty and the result is null.
                 const auto shown = std::find_if(buttons.cbegin(), buttons.cend(), [](QWidget *button) { return button->isVisible(); });
                 return shown == buttons.cend() ? nullptr : *shown;
             })
        .waitFor(QStringLiteral("the home tab again"), [window] { return !adPage(window); });
}
