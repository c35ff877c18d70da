/*
 * Builds one long tour through the news, discovery and about pages and the feedback form. The
 * three tabs' navigation stacks are fetched once, when the tour is built, and a first step
 * requires them all before later steps use them; the screens on the stacks are looked up again at
 * each step. Web pages count as shown only when titled and painted, so that a shot does not catch
 * a blank view. Each back tap matters to the order, since the next row or tab expects the screen
 * beneath to be on top again.
 */
#include "QZ_InfoPagesDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_AboutViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoPagePaint.h"
#include "QZ_DemoPageTap.h"
#include "QZ_Demo.h"
#include "QZ_DiscoveryViewController.h"
#include "QZ_FeedbackViewController.h"
#include "QZ_MineFunctionCell.h"
#include "QZ_MineViewController.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsViewController.h"
#include "QZ_WebViewController.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextStream>

namespace {
// The web engine takes its time to paint a loaded page.
constexpr int kInfoPagePaintMsecs = 1200;
using TabController = QZ_CustomTabbarViewController;

// Takes null, so callers can hand over a lookup that has not succeeded yet. A title alone is not
// enough, because the page may have one before its content is drawn.
bool pageShown(QZ_WebView *view)
{
    return view && !view->title().isEmpty() && QZ_DemoPagePaint::painted(view);
}

// The web view of the stack's top screen, or null while the top is some other kind of screen. The
// article and complaint steps poll it through pageShown() until the pushed page arrives.
QZ_WebView *topPage(QZ_NavigationController *navigation)
{
    auto *page = navigation ? qobject_cast<QZ_WebViewController *>(navigation->topViewController()) : nullptr;
    return page ? page->mWebview() : nullptr;
}

// Buttons are told apart by their "tag" property, the bar's tag base plus the tab index, and not
// by their order among the bar's children.
QWidget *tabButton(TabController *tabs, int index)
{
    for (QPushButton *button : tabs->mTabBarView()->findChildren<QPushButton *>())
        if (button->property("tag").toInt() == QZ_CustomTabbar::kItemTagBase + index)
            return button;
    return nullptr;
}

// A button of the stack's bar ("naviBackBtn", "naviRightBtn") as it shows now.
QWidget *infoBarButton(QZ_NavigationController *navigation, const char *name)
{
    // The bar can hold several buttons of one name, so the first visible one is taken; a hidden
    // one could not receive the tap.
    for (QPushButton *button : navigation->navigationBar()->findChildren<QPushButton *>(QLatin1String(name)))
        if (button->isVisible())
            return button;
    return nullptr;
}

// Finds the cell of a row by its id, walking the table's sections and the rows in each. Going by
// id keeps the lookup right when rows are added or left out, which would shift fixed positions.
// The Mine screen is expected at the bottom of its stack; if the stack is empty or the id is
// absent, the result is null.
QWidget *mineRow(QZ_NavigationController *mineFlow, int rowId)
{
    auto *mine = qobject_cast<QZ_MineViewController *>(mineFlow->viewControllers().value(0));
    const QVariantList sections = mine ? mine->mTableData() : QVariantList();
    for (int s = 0; s < sections.size(); ++s) {
        const QVariantList rows = sections.at(s).toList();
        for (int r = 0; r < rows.size(); ++r)
            if (rows.at(r).toMap().value(QZ_SocketKeys::kId).toInt() == rowId)
                return mine->cellForRowAtIndexPath(s, r);
    }
    return nullptr;
}

// A row of the about page's list, tapped at its rectangle.
QZ_DemoTour tapAboutRow(QZ_NavigationController *mineFlow, const QString &what, int row)
{
    // The target is the list's viewport and not the list itself, because visualItemRect() answers
    // in viewport coordinates.
    return QZ_DemoTour(what).tapAt(
        what,
        [mineFlow]() -> QWidget * {
            auto *about = QZ_Demo::topOf<QZ_AboutViewController>(mineFlow);
            return about ? about->mTableview()->viewport() : nullptr;
        },
        [mineFlow, row](QWidget *) -> std::optional<QPoint> {
            QListWidget *list = QZ_Demo::topOf<QZ_AboutViewController>(mineFlow)->mTableview();
            if (!list->item(row))
                return std::nullopt;
            // Scrolling comes before measuring: it moves the row, so a rectangle taken earlier
            // would point at the wrong place, or outside the viewport for a row further down.
            list->scrollToItem(list->item(row));
            return list->visualItemRect(list->item(row)).center();
        });
}
} // namespace

QZ_DemoTour QZ_InfoPagesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // A guarded pointer, which turns null if the tab controller is destroyed; the lookup below
    // tests it before use.
    QPointer<TabController> tabs = stage.tabs;
    const auto tab = [tabs](int index) -> QZ_NavigationController * {
        // A tab index past the end of the stacks gives null, which the tour's first step then
        // reports as a missing tab.
        return tabs && index < tabs->viewControllers().size() ? tabs->viewControllers().at(index) : nullptr;
    };
    QZ_NavigationController *newsFlow = tab(TabController::NewsTab);
    QZ_NavigationController *discoveryFlow = tab(TabController::DiscoveryTab);
    QZ_NavigationController *mineFlow = tab(TabController::MineTab);
    const auto news = [newsFlow] { return qobject_cast<QZ_NewsViewController *>(newsFlow->viewControllers().value(0)); };
    // Searched for in the whole window, since the form is opened by its function and not pushed
    // from a known tab. Null once the form is gone, which the last wait accepts as closed, just
    // like a hidden form.
    const auto feedbackForm = [window] { return window->findChild<QZ_FeedbackViewController *>(); };
    // The stack is a parameter because each has a bar of its own: the article is left through the
    // news stack, the about page and those above it through the Mine stack.
    const auto back = [](QZ_NavigationController *flow, const QString &what) {
        return QZ_DemoTour(what).tap(what, [flow] { return infoBarButton(flow, "naviBackBtn"); });
    };
    // The pause set first gives web pages time to paint. It is shortened only around the share,
    // whose toast would fade during the long pause, and put back after that shot.
    return QZ_DemoTour(QStringLiteral("information pages"))
        .settle(kInfoPagePaintMsecs)
        .require(QStringLiteral("the news, discovery and Mine tabs"), [newsFlow, discoveryFlow, mineFlow] { return newsFlow && discoveryFlow && mineFlow; })
        .tap(QStringLiteral("the news tab"), [tabs] { return tabButton(tabs, TabController::NewsTab); })
        .waitFor(QStringLiteral("the news list"), [news] { return news() && news()->isVisible() && pageShown(news()->mShowWebView()); })
        .shoot(QStringLiteral("90-news.png"))
        .append(QZ_DemoPageTap::tap(QStringLiteral("the first article's link"), [news] { return news()->mShowWebView(); },
                                    QStringLiteral("article1")))
        .waitFor(QStringLiteral("the article"), [newsFlow] { return pageShown(topPage(newsFlow)); })
        .shoot(QStringLiteral("91-news-article.png"))
        .append(back(newsFlow, QStringLiteral("back to the news")))
        .tap(QStringLiteral("the discovery tab"), [tabs] { return tabButton(tabs, TabController::DiscoveryTab); })
        // The page for the number the account service answered.
        .waitFor(QStringLiteral("the discovery page"),
                 [discoveryFlow] {
                     auto *discovery = QZ_Demo::topOf<QZ_DiscoveryViewController>(discoveryFlow);
                     // The number must not be empty before the address is searched for it, as any
                     // string contains the empty one. The address check then turns down a page
                     // that was loaded without the number.
                     return discovery && discovery->isVisible() && !discovery->mPhoneStr().isEmpty() && pageShown(discovery->mShowWebView())
                         && discovery->mShowWebView()->url().toString().contains(discovery->mPhoneStr());
                 })
        .shoot(QStringLiteral("92-discovery.png"))
        .tap(QStringLiteral("the Mine tab"), [tabs] { return tabButton(tabs, TabController::MineTab); })
        .tap(QStringLiteral("the about row"), [mineFlow] { return mineRow(mineFlow, QZ_MineViewController::About); })
        .waitFor(QStringLiteral("the about page"), [mineFlow] { return QZ_Demo::topOf<QZ_AboutViewController>(mineFlow) != nullptr; })
        .shoot(QStringLiteral("93-about.png"))
        .append(tapAboutRow(mineFlow, QStringLiteral("the contact row"), QZ_AboutViewController::ContactRow))
        .waitFor(QStringLiteral("the contact page"),
                 [mineFlow] { return mineFlow->topViewController()->objectName() == QLatin1String("QZ_ContactUsViewController"); })
        .shoot(QStringLiteral("94-contact.png"))
        .append(back(mineFlow, QStringLiteral("back to the about page")))
        .append(tapAboutRow(mineFlow, QStringLiteral("the complaint row"), QZ_AboutViewController::FeedbackRow))
        .waitFor(QStringLiteral("the complaint page"), [mineFlow] { return pageShown(topPage(mineFlow)); })
        .shoot(QStringLiteral("95-complaint-page.png"))
        .append(back(mineFlow, QStringLiteral("back to the about page")))
        // A desktop has no share sheet: the share puts its text on the clipboard and says so in a
        // toast, which fades after a second: short pauses until its shot.
        .settle(QZ_DemoTour::kPollMsecs)
        .append(tapAboutRow(mineFlow, QStringLiteral("the share row"), QZ_AboutViewController::ShareRow))
        .waitFor(QStringLiteral("the share's toast"), [window] { return QZ_Demo::toastShown(window); })
        .shootWithToast(QStringLiteral("93a-about-share-copied.png"))
        .settle(kInfoPagePaintMsecs)
        .append(back(mineFlow, QStringLiteral("back to the Mine tab")))
        .act(QStringLiteral("open the feedback form by its function"),
             [window] { QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Feedback, window, QVariant()); })
        .waitFor(QStringLiteral("the feedback form"), [feedbackForm] { return feedbackForm() && feedbackForm()->isVisible(); })
        .type(QStringLiteral("the feedback"), [feedbackForm] { return feedbackForm()->mContentTextview(); },
              QZ_Demo::guardianText(QStringLiteral("定位很准，希望增加更多表盘。"),
                                    QStringLiteral("Accurate positions; more watch faces, please.")))
        .type(QStringLiteral("the phone number"), [feedbackForm] { return feedbackForm()->mPhoneNumField(); }, QStringLiteral("13800000000"))
        .shoot(QStringLiteral("96-feedback.png"))
        .tap(QStringLiteral("\"提交\""),
             [feedbackForm]() -> QWidget * {
                 // The submit button belongs to the navigation bar of the stack holding the form,
                 // not to the form, so it is reached through the form's own navigation controller.
                 QZ_NavigationController *flow = feedbackForm() ? feedbackForm()->navigationController() : nullptr;
                 return flow ? infoBarButton(flow, "naviRightBtn") : nullptr;
             })
        .waitFor(QStringLiteral("the feedback reply closing the form"), [feedbackForm] { return !feedbackForm() || !feedbackForm()->isVisible(); })
        .act(QStringLiteral("report the feedback sent"),
             [] { QTextStream(stdout) << "demo: feedback sent and the form closed by the reply\n"; });
}
