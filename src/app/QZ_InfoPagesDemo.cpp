/*
 * Tours the information screens as a chain of steps: a method brings up one screen, then gives
 * mSteps a condition to wait for and a continuation that takes the screenshot and calls the next
 * method. The steps share the tabs' navigation stacks, so a page opened on a tab is popped again
 * before the tour needs what lies under it. A screen that turns out to be missing ends the tour
 * through finish() with a reason, while the last step calls finish() without one.
 */
#include "QZ_InfoPagesDemo.h"

#include "QZLib.h"
#include "QZ_AboutViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_DiscoveryViewController.h"
#include "QZ_FeedbackViewController.h"
#include "QZ_MineViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsViewController.h"
#include "QZ_WebViewController.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <utility>

namespace {
constexpr int kPaintMsecs = 1200;
using Tabs = QZ_CustomTabbarViewController;

// A title stands for a loaded page. A null view counts as not shown, so a wait can ask before the
// view exists.
bool pageShown(QZ_WebView *view)
{
    return view && !view->title().isEmpty();
}

// Null when there is no navigation or when something other than a web page is on top, for instance
// while the page is still to be pushed; pageShown() accepts that null, so the two can be chained
// in a condition.
QZ_WebView *topPage(QZ_NavigationController *navigation)
{
    auto *page = navigation ? qobject_cast<QZ_WebViewController *>(navigation->topViewController()) : nullptr;
    return page ? page->mWebview() : nullptr;
}
} // namespace

QZ_InfoPagesDemo::QZ_InfoPagesDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                                   std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mTabs(tabs), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("information pages"), std::move(done), this))
{
    // The web engine takes its time to paint a loaded page.
    mSteps->setStepMsecs(kPaintMsecs);
    // An alert that comes up between two steps would otherwise stand in front of the next
    // screenshot.
    mSteps->setBeforeEachStep([this] { QZ_Demo::dismissAlerts(mWindow); });
}

// Null when the tab controller is gone or has too few tabs: with four tabs, index 3 gives the last
// flow and index 4 gives null. The index must not be negative, since just the upper bound is
// tested.
QZ_NavigationController *QZ_InfoPagesDemo::tab(int index) const
{
    return mTabs && index < mTabs->viewControllers().size() ? mTabs->viewControllers().at(index) : nullptr;
}

// The bar view and the controller each take the index, so both calls are needed to keep the two on
// the same tab.
void QZ_InfoPagesDemo::selectTab(int index)
{
    mTabs->mTabBarView()->setMSelectIndex(index);
    mTabs->setTabBarSelectIndex(index);
}

void QZ_InfoPagesDemo::start()
{
    // The later steps use the result of tab() without testing it, so a bar that is too short has
    // to end the tour here; with three tabs, tab(3) would be null.
    if (!mTabs || mTabs->viewControllers().size() < 4) {
        mSteps->finish(QStringLiteral("no news and discovery tabs"));
        return;
    }
    selectTab(Tabs::NewsTab);
    auto *news = qobject_cast<QZ_NewsViewController *>(tab(Tabs::NewsTab)->topViewController());
    // The wait may outlast the controller. The guarded pointer then turns null and the condition
    // stays false; a failed cast above ends up the same way.
    QPointer<QZ_NewsViewController> alive(news);
    mSteps->waitFor(
        QStringLiteral("the news list"), [alive] { return alive && pageShown(alive->mShowWebView()); },
        [this, alive] {
            mScreenshot(QStringLiteral("90-news.png"));
            if (alive)
                openArticle();
        });
}

// The list is the first controller of the news flow. Its article is opened by a click inside the
// page, so the page's own link handling is what brings the article up.
void QZ_InfoPagesDemo::openArticle()
{
    auto *news = qobject_cast<QZ_NewsViewController *>(tab(Tabs::NewsTab)->viewControllers().first());
    // Nothing is read back from the script; the wait below notices the article by the titled web
    // page on top of the flow.
    news->mShowWebView()->evaluateJavaScript(QStringLiteral("document.getElementById('article1').click()"), {});
    mSteps->waitFor(
        QStringLiteral("the article"), [this] { return pageShown(topPage(tab(Tabs::NewsTab))); },
        [this] {
            mScreenshot(QStringLiteral("91-news-article.png"));
            tab(Tabs::NewsTab)->popViewController();
            showDiscovery();
        });
}

void QZ_InfoPagesDemo::showDiscovery()
{
    selectTab(Tabs::DiscoveryTab);
    QPointer<QZ_DiscoveryViewController> discovery =
        qobject_cast<QZ_DiscoveryViewController *>(tab(Tabs::DiscoveryTab)->topViewController());
    // The page for the number the account service answered.
    mSteps->waitFor(
        QStringLiteral("the discovery page"),
        [discovery] {
            // A titled page is not enough, as it may have been loaded before the number came; the
            // address must hold the number too. The number is tested for being empty first,
            // because contains() is true for an empty string and would let such a page pass.
            return discovery && !discovery->mPhoneStr().isEmpty() && pageShown(discovery->mShowWebView()) &&
                   discovery->mShowWebView()->url().toString().contains(discovery->mPhoneStr());
        },
        [this] {
            mScreenshot(QStringLiteral("92-discovery.png"));
            openAbout();
        });
}

// Looks the about row up by its id, so the row may move between sections without a change here.
// When no row has that id, nothing is selected and the wait below has no page to find.
void QZ_InfoPagesDemo::openAbout()
{
    selectTab(Tabs::MineTab);
    QZ_NavigationController *mineFlow = tab(Tabs::MineTab);
    auto *mine = qobject_cast<QZ_MineViewController *>(mineFlow->viewControllers().first());
    // A copy of the table, so selecting a row inside the loop cannot disturb the iteration.
    const QVariantList sections = mine ? mine->mTableData() : QVariantList();
    for (int s = 0; s < sections.size(); ++s) {
        const QVariantList rows = sections.at(s).toList();
        for (int r = 0; r < rows.size(); ++r)
            if (rows.at(r).toMap().value(QStringLiteral("id")).toInt() == QZ_MineViewController::About)
                mine->didSelectRowAtIndexPath(s, r);
    }
    mSteps->waitFor(
        QStringLiteral("the about page"),
        [mineFlow] { return qobject_cast<QZ_AboutViewController *>(mineFlow->topViewController()); },
        [this] {
            mScreenshot(QStringLiteral("93-about.png"));
            openContact();
        });
}

// Called straight from the continuation that saw the about page on top, which is why the cast is
// used without a test. The contact page is recognised by its object name, not by its type.
void QZ_InfoPagesDemo::openContact()
{
    QZ_NavigationController *mineFlow = tab(Tabs::MineTab);
    auto *about = qobject_cast<QZ_AboutViewController *>(mineFlow->topViewController());
    about->tableViewDidSelectRow(QZ_AboutViewController::ContactRow);
    mSteps->waitFor(
        QStringLiteral("the contact page"),
        [mineFlow] {
            return mineFlow->topViewController()->objectName() == QLatin1String("QZ_ContactUsViewController");
        },
        [this, mineFlow] {
            mScreenshot(QStringLiteral("94-contact.png"));
            mineFlow->popViewController();
            // The next method takes the about page from the top of the flow, so the pop is given a
            // step to bring it back there.
            mSteps->later([this] { openComplaintPage(); });
        });
}

void QZ_InfoPagesDemo::openComplaintPage()
{
    QZ_NavigationController *mineFlow = tab(Tabs::MineTab);
    auto *about = qobject_cast<QZ_AboutViewController *>(mineFlow->topViewController());
    if (!about) {
        mSteps->finish(QStringLiteral("the about page is gone"));
        return;
    }
    about->tableViewDidSelectRow(QZ_AboutViewController::FeedbackRow);
    mSteps->waitFor(
        QStringLiteral("the complaint page"), [mineFlow] { return pageShown(topPage(mineFlow)); },
        [this, mineFlow] {
            mScreenshot(QStringLiteral("95-complaint-page.png"));
            // Two pops because two pages lie over the Mine list: the stack goes from list, about,
            // complaint to list, about and then to the list alone.
            mineFlow->popViewController();
            mineFlow->popViewController();
            mSteps->later([this] { openFeedbackForm(); });
        });
}

void QZ_InfoPagesDemo::openFeedbackForm()
{
    // The form must exist when this call returns, since it is looked up among the window's
    // children right after it.
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Feedback, mWindow, QVariant());
    auto *form = mWindow->findChild<QZ_FeedbackViewController *>();
    if (!form) {
        mSteps->finish(QStringLiteral("no feedback form for function 28"));
        return;
    }
    // Kept as a guarded pointer: the reply may destroy the form while the tour still waits on it.
    mFeedbackForm = form;
    form->mContentTextview()->setPlainText(QStringLiteral("定位很准，希望增加更多表盘。"));
    form->mPhoneNumField()->setText(QStringLiteral("13800000000"));
    QZ_Demo::dismissAlerts(mWindow);
    mSteps->later([this] {
        mScreenshot(QStringLiteral("96-feedback.png"));
        sendFeedback();
    });
}

void QZ_InfoPagesDemo::sendFeedback()
{
    if (!mFeedbackForm) {
        mSteps->finish(QStringLiteral("the feedback form is gone"));
        return;
    }
    // The member has the base type, so it is cast back; openFeedbackForm() stored nothing but a
    // feedback form in it.
    qobject_cast<QZ_FeedbackViewController *>(mFeedbackForm.data())->commitAction();
    QPointer<QZ_BaseViewController> form = mFeedbackForm;
    // The reply itself is not read, just its effect: the form counts as closed when it has been
    // destroyed or is merely hidden.
    mSteps->waitFor(
        QStringLiteral("the feedback reply"), [form] { return !form || !form->isVisible(); },
        [this] {
            QTextStream(stdout) << "demo: feedback sent and the form closed by the reply\n";
            mSteps->finish();
        });
}
