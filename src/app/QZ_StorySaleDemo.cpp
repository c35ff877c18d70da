/*
 * Opens the story toy's sale page in a web screen and moves through it: to the detail page, back
 * by the tool bar, then out by the navigation bar. start(), followLink(), toolBarBack() and
 * leave() each do one action and hand the next to a wait on mSteps. A page counts as shown by its
 * title and the absence of a loading view, and the state of the tool bar's buttons confirms the
 * move through the web history. A missing screen, bar or back button ends the run with a message.
 */
#include "QZ_StorySaleDemo.h"

#include "BTHelper.h"
#include "BTLECentralManager.h"
#include "BTMachineWebviewController.h"
#include "BTWebToolBar.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationBar.h"

#include <QPushButton>

namespace {
// Both titles are compared whole with that of the web page, so renaming a page without changing
// them here leaves its wait unmet.
const QString kSaleTitle = QStringLiteral("vaz故事机");
const QString kDetailTitle = QStringLiteral("vaz详情");
} // namespace

QZ_StorySaleDemo::QZ_StorySaleDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("story sale page"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

BTMachineWebviewController *QZ_StorySaleDemo::sale() const
{
    auto *screen = mWindow ? mWindow->findChild<BTMachineWebviewController *>() : nullptr;
    // A hidden screen counts as closed; leave() waits for exactly this null.
    return screen && screen->isVisible() ? screen : nullptr;
}

bool QZ_StorySaleDemo::showsPage(const QString &title) const
{
    BTMachineWebviewController *screen = sale();
    QZ_WebView *page = screen ? screen->theWebView()->webView() : nullptr;
    // A title can be known while the rest of the page still loads, so the loading view must be
    // gone too.
    return page && page->title() == title && !screen->theWebView()->loadingView();
}

void QZ_StorySaleDemo::start()
{
    // The module pushes its pages on the home tab's stack.
    if (!BTHelper::selectedNavigationController()) {
        // A stack that is already selected is kept; the home tab's is only the fallback.
        auto *home = mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
        if (home)
            BTHelper::getInstance()->setSelectedNav(home->navigationController());
    }
    // Nothing in the application offers the page: it opens by name, as the link would open it.
    BTLECentralManager::shared()->gotoSale(QString());
    mSteps->waitFor(QStringLiteral("the sale page"), [this] { return showsPage(kSaleTitle); }, [this] {
        mScreenshot(QStringLiteral("400-story-sale-page.png"));
        followLink();
    });
}

void QZ_StorySaleDemo::followLink()
{
    BTMachineWebviewController *screen = sale();
    if (!screen) {
        mSteps->finish(QStringLiteral("the sale page went"));
        return;
    }
    // The link is an element inside the page, not a widget to tap, so a script clicks it. The
    // script's result is ignored; the wait below shows whether the link was followed.
    screen->theWebView()->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('detail').click()"), {});
    mSteps->waitFor(QStringLiteral("the detail page with back enabled"), [this] {
        // The screen is looked up at each check, as it may close during the wait.
        BTWebToolBar *bar = sale() ? sale()->theWebView()->webToolBar() : nullptr;
        return showsPage(kDetailTitle) && bar && bar->goBackBtn()->isEnabled();
    }, [this] {
        mScreenshot(QStringLiteral("401-story-sale-detail-back-enabled.png"));
        toolBarBack();
    });
}

void QZ_StorySaleDemo::toolBarBack()
{
    BTWebToolBar *bar = sale() ? sale()->theWebView()->webToolBar() : nullptr;
    if (!bar) {
        mSteps->finish(QStringLiteral("no tool bar"));
        return;
    }
    // This back moves within the web history and keeps the screen open. Having left the detail
    // page that way is what enables the forward button.
    QZ_DemoPointer::tap(bar->goBackBtn());
    mSteps->waitFor(QStringLiteral("the sale page with forward enabled"), [this] {
        BTWebToolBar *bar = sale() ? sale()->theWebView()->webToolBar() : nullptr;
        return showsPage(kSaleTitle) && bar && bar->goForwardBtn()->isEnabled();
    }, [this] {
        mScreenshot(QStringLiteral("402-story-sale-forward-enabled.png"));
        leave();
    });
}

void QZ_StorySaleDemo::leave()
{
    BTMachineWebviewController *screen = sale();
    QZ_NavigationBar *bar = screen ? screen->navigationBar() : nullptr;
    // Unlike the tool bar's back, this button belongs to the navigation bar and leaves the screen
    // itself.
    QPushButton *back = bar ? bar->findChild<QPushButton *>(QStringLiteral("BTNavBackButton")) : nullptr;
    if (!back) {
        mSteps->finish(QStringLiteral("no back button on the sale page"));
        return;
    }
    QZ_DemoPointer::tap(back);
    mSteps->waitFor(QStringLiteral("the sale page closed"), [this] { return !sale(); }, [this] { mSteps->finish(); });
}
