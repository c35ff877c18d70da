/*
 * Opens the toy module's sale page directly, follows its detail link, and goes back with the web
 * tool bar to show that forward becomes available. The helpers reach the web view and tool bar
 * through the one visible sale screen and return null without it. Pages are told apart by file
 * name, and a page counts as shown when it has finished loading and painted, so the shots don't
 * catch a blank view. The tour ends by closing the screen with the navigation bar.
 */
#include "QZ_StorySaleDemo.h"

#include "BTHelper.h"
#include "BTLECentralManager.h"
#include "BTMachineWebviewController.h"
#include "BTWebToolBar.h"
#include "QZ_DemoPagePaint.h"
#include "QZ_DemoPageTap.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationBar.h"

#include <QPushButton>


namespace {
// The pages by their files: their titles are in the language the page is written in.
const QString kSalePage = QStringLiteral("sale.html");
const QString kDetailPage = QStringLiteral("sale-detail.html");

BTMachineWebviewController *sale(QWidget *window)
{
    // A hidden screen counts as none, so the closing wait at the end of the tour is also met by a
    // screen that exists but is no longer visible.
    auto *screen = window->findChild<BTMachineWebviewController *>();
    return screen && screen->isVisible() ? screen : nullptr;
}

QZ_WebView *pageOf(QWidget *window)
{
    BTMachineWebviewController *screen = sale(window);
    return screen ? screen->theWebView()->webView() : nullptr;
}

BTWebToolBar *toolBar(QWidget *window)
{
    BTMachineWebviewController *screen = sale(window);
    return screen ? screen->theWebView()->webToolBar() : nullptr;
}

bool showsPage(QWidget *window, const QString &file)
{
    // A page from pageOf() means the sale screen exists, which is why sale(window) is used further
    // on without a test of its own. The file name alone isn't enough: the title, the missing
    // loading view and the painted content show that the page has arrived.
    QZ_WebView *page = pageOf(window);
    return page && page->url().fileName() == file && !page->title().isEmpty() && !sale(window)->theWebView()->loadingView()
        && QZ_DemoPagePaint::painted(page);
}
} // namespace

QZ_DemoTour QZ_StorySaleDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // The navigation controller is set before the page is opened, and only when none is selected
    // yet, so an earlier choice is kept.
    return QZ_DemoTour(QStringLiteral("story sale page"))
        .act(QStringLiteral("open the sale page by name, as the link would"),
             [window] {
                 // The module pushes its pages on the home tab's stack.
                 if (!BTHelper::selectedNavigationController())
                     if (auto *home = window->findChild<QZ_MainViewController *>())
                         BTHelper::getInstance()->setSelectedNav(home->navigationController());
                 // Nothing in the application offers the page.
                 BTLECentralManager::shared()->gotoSale(QString());
             })
        .waitFor(QStringLiteral("the sale page"), [window] { return showsPage(window, kSalePage); })
        .shoot(QStringLiteral("400-story-sale-page.png"))
        .append(QZ_DemoPageTap::tap(QStringLiteral("the page's detail link"), [window] { return pageOf(window); },
                                    QStringLiteral("detail")))
        .waitFor(QStringLiteral("the detail page with back enabled"),
                 [window] {
                     // The enabled back button shows that the link added to the web view's
                     // history, which the next tap needs.
                     BTWebToolBar *bar = toolBar(window);
                     return showsPage(window, kDetailPage) && bar && bar->goBackBtn()->isEnabled();
                 })
        .shoot(QStringLiteral("401-story-sale-detail-back-enabled.png"))
        .tap(QStringLiteral("the tool bar's back"),
             [window]() -> QWidget * {
                 BTWebToolBar *bar = toolBar(window);
                 return bar ? bar->goBackBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the sale page with forward enabled"),
                 [window] {
                     // The sale page looks as it did on the first visit; the enabled forward
                     // button is what proves that the tour came back from the detail page.
                     BTWebToolBar *bar = toolBar(window);
                     return showsPage(window, kSalePage) && bar && bar->goForwardBtn()->isEnabled();
                 })
        .shoot(QStringLiteral("402-story-sale-forward-enabled.png"))
        .tap(QStringLiteral("the bar's back button"),
             [window]() -> QWidget * {
                 // This back button belongs to the navigation bar and leaves the screen, while the
                 // tool bar's steps through the pages. It is found by its object name.
                 BTMachineWebviewController *screen = sale(window);
                 QZ_NavigationBar *bar = screen ? screen->navigationBar() : nullptr;
                 return bar ? bar->findChild<QPushButton *>(QStringLiteral("BTNavBackButton")) : nullptr;
             })
        .waitFor(QStringLiteral("the sale page closed"), [window] { return !sale(window); });
}
