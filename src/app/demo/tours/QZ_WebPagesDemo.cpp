/*
 * Builds the page screen's tour as one chain of steps: open a page, wait until it is loaded, take
 * a screenshot, leave it. The steps are lambdas that share one heap-held record with the
 * navigation stack, the page now open and a noted title. A step that opens a page writes it into
 * that record, and the waits, taps and shots after it read it from there, so the order of the
 * steps matters. The pushed pages go through one pair of helpers, one to show and one to leave;
 * the notification's page and the tapped link have steps of their own.
 */
#include "QZ_WebPagesDemo.h"

#include "QZ_DemoPagePaint.h"
#include "QZLib.h"
#include "QZ_DemoPageTap.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsWebHost.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_WebViewController.h"

#include <QPointer>
#include <QPushButton>
#include <memory>

namespace {
// The engine paints its frame a moment after the load ends.
constexpr int kWebPagePaintMsecs = 800;

// Both pointers are QPointers because the screens can be deleted between two steps: a deleted page
// then reads as null, which the waits for a page to go take as gone.
struct Pages {
    QPointer<QZ_NavigationController> stack;
    QPointer<QZ_WebViewController> current;
    QString titleBeforeLink;
};

// A null or hidden page counts as not loaded. With a web view, a title alone is not enough, since
// it can be known before a frame is drawn, and the screenshot needs the painted frame.
bool loaded(QZ_WebViewController *page)
{
    // A page shipped as text has no web view: it is there at once.
    return page && page->isVisible()
        && (!page->mWebview() || (!page->mWebview()->title().isEmpty() && QZ_DemoPagePaint::painted(page->mWebview())));
}

// The notification's handler hands no page back, so the page is looked up in the window: the top
// screen of a presented navigation controller, if it is a web page. Null leaves the wait that
// follows unmet.
QZ_WebViewController *pushPayloadPage(QWidget *window)
{
    for (auto *navigation : window->findChildren<QZ_NavigationController *>())
        if (navigation->isPresented())
            if (auto *page = qobject_cast<QZ_WebViewController *>(navigation->topViewController()))
                return page;
    return nullptr;
}

QWidget *pageBackButton(QZ_WebViewController *page)
{
    // A null page, or one that is on no stack, gives an empty button list below, so the loop does
    // not run and the result is null.
    QZ_NavigationController *flow = page ? page->navigationController() : nullptr;
    for (QPushButton *button : flow ? flow->navigationBar()->findChildren<QPushButton *>(QStringLiteral("naviBackBtn")) : QList<QPushButton *>())
        if (button->isVisible())
            return button;
    return nullptr;
}

// A page pushed on the tab's stack through the screen table, shot once loaded and left by its back button.
QZ_DemoTour showPushed(const std::shared_ptr<Pages> &pages, const QZ_WebPage &entry, const QString &shot)
{
    return QZ_DemoTour(shot)
        .act(QStringLiteral("push the page ") + entry.title,
             [pages, entry] {
                 // The cast gives null when the table answers with another kind of screen; nothing
                 // is pushed then and the wait for loading stays unmet.
                 pages->current = qobject_cast<QZ_WebViewController *>(QZ_ScreenFactoryTable::shared().createWebPage(entry));
                 if (pages->current && pages->stack)
                     pages->stack->pushViewController(pages->current);
             })
        .waitFor(QStringLiteral("the page loaded"), [pages] { return loaded(pages->current); })
        .shoot(shot);
}

QZ_DemoTour leave(const std::shared_ptr<Pages> &pages)
{
    // The button is looked up when the tap runs, not when the tour is built, as no page exists yet
    // at that time. A page counts as gone once it is deleted or merely hidden.
    return QZ_DemoTour(QStringLiteral("leave"))
        .tap(QStringLiteral("the back button"), [pages] { return pageBackButton(pages->current); })
        .waitFor(QStringLiteral("the page gone"), [pages] { return !pages->current || !pages->current->isVisible(); });
}
} // namespace

QZ_DemoTour QZ_WebPagesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Captured by value in the steps, so the record outlives this function for as long as a step
    // holds it.
    const auto pages = std::make_shared<Pages>();
    pages->stack = stage.stack;
    const auto pageAt = [](const char *file) { return QZ_NewsWebHost::pageUrl(QString::fromLatin1(file)); };
    return QZ_DemoTour(QStringLiteral("web pages"))
        .settle(kWebPagePaintMsecs)
        .act(QStringLiteral("a stack for the pages"),
             [window, pages] {
                 // Without the tabs (a login that never completed) the pages go on a stack of their own.
                 if (!pages->stack) {
                     // Stored in the shared record, so the later pushes use this stack just as
                     // they would the tabs' own.
                     pages->stack = new QZ_NavigationController(new QZ_BaseViewController);
                     pages->stack->presentIn(window);
                 }
             })
        .act(QStringLiteral("a push notification with a page"),
             [window, pages, pageAt] {
                 QZLib::shareQZ()->qzlibHandleApns({{QStringLiteral("key1"), QStringLiteral("go_custom")},
                                                    {QStringLiteral("key2"), pageAt("position.html")}});
                 // Looked up once, right after the handler returns, so the page has to be
                 // presented within that call.
                 pages->current = pushPayloadPage(window);
             })
        .waitFor(QStringLiteral("the push notification's page loaded"), [pages] { return loaded(pages->current); })
        .shoot(QStringLiteral("03-web-push.png"))
        .append(leave(pages))
        .append(showPushed(pages, QZ_WebPage{pageAt("messageList.html"), QZ_Localizable::text("公告"), 0, {}, {}},
                           QStringLiteral("04-web-announcements.png")))
        .act(QStringLiteral("note the list's title"), [pages] { pages->titleBeforeLink = pages->current->mWebview()->title(); })
        .append(QZ_DemoPageTap::tap(QStringLiteral("the first announcement's link"), [pages] { return pages->current->mWebview(); },
                                    QStringLiteral("first")))
        .waitFor(QStringLiteral("the announcement"),
                 [pages] {
                     // The link loads in the same page, so a changed title marks the new document.
                     // This works only if the announcement's title differs from the list's, which
                     // was noted before the tap. A deleted page ends the wait too, before anything
                     // reads its web view.
                     return !pages->current
                         || (pages->current->mWebview()->title() != pages->titleBeforeLink && QZ_DemoPagePaint::painted(pages->current->mWebview()));
                 })
        .shoot(QStringLiteral("05-web-announcement-after-link.png"))
        .tap(QStringLiteral("the close button"), [pages]() -> QWidget * { return pages->current ? pages->current->mCloseBtn() : nullptr; })
        .waitFor(QStringLiteral("the announcements gone"), [pages] { return !pages->current || !pages->current->isVisible(); })
        .append(showPushed(pages, QZ_WebPage{pageAt("user_protocol.html"), QZ_Localizable::text("用户协议"), 0, {}, {}},
                           QStringLiteral("06-web-agreement.png")))
        .append(leave(pages))
        .append(showPushed(pages, QZ_WebPage{pageAt("partner/radio.html"), QZ_Localizable::text("点播电台"), 3, {}, {}},
                           QStringLiteral("07-web-partner-mask.png")))
        .append(leave(pages))
        .append(showPushed(pages, QZ_WebPage{{}, QZ_Localizable::text("用户协议"), 0, QZ_WebPage::agreementText(), {}},
                           QStringLiteral("08-web-protocol-text.png")))
        .append(leave(pages));
}
