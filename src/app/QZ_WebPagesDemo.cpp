/*
 * Shows a series of web pages and takes a picture of each once it has loaded. The first page comes
 * from a push payload and sits on a presented stack; the others are pushed on mNavigation by
 * showPushed(). Each step starts the next from its callback, and pages are popped between steps so
 * that the following one starts from the root. Waiting is done by pollUntil(), which has a limit,
 * so a page that never loads delays the tour but does not stop it.
 */
#include "QZ_WebPagesDemo.h"

#include "QZLib.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsWebHost.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_WebViewController.h"

#include <QTimer>

namespace {
// 60 attempts at 250 ms make 15 s; the 800 ms for painting come on top, so a page that never loads
// is pictured after about 15.8 s.
constexpr int kPollMsecs = 250;
constexpr int kLoadAttempts = 60;
constexpr int kPaintMsecs = 800;
} // namespace

QZ_WebPagesDemo::QZ_WebPagesDemo(QWidget *window, QZ_NavigationController *tabNavigation, Screenshot screenshot,
                                 std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mNavigation(tabNavigation), mScreenshot(std::move(screenshot)),
      mDone(std::move(done))
{
    // Without the tabs (a login that never completed) the pages go on a stack of their own.
    if (!mNavigation) {
        // The bare controller serves as the root that popToRoot() leaves in place.
        mNavigation = new QZ_NavigationController(new QZ_BaseViewController);
        mNavigation->presentIn(mWindow);
    }
}

void QZ_WebPagesDemo::start()
{
    pushPayloadPage();
}

// Checks at once, then again on each timer until ready() holds. The count is tested first, so
// ready() is not asked again when it reaches 0, and then() runs in both cases without being told
// which it was.
void QZ_WebPagesDemo::pollUntil(std::function<bool()> ready, int attemptsLeft, std::function<void()> then)
{
    if (attemptsLeft == 0 || ready()) {
        // The engine paints its frame a moment after the load ends.
        QTimer::singleShot(kPaintMsecs, this, std::move(then));
        return;
    }
    // mutable lets the lambda move the two functions on into the next call; otherwise its captures
    // would be const.
    QTimer::singleShot(kPollMsecs, this, [this, ready = std::move(ready), attemptsLeft, then = std::move(then)]() mutable {
        pollUntil(std::move(ready), attemptsLeft - 1, std::move(then));
    });
}

void QZ_WebPagesDemo::whenLoaded(QZ_WebViewController *screen, std::function<void()> then)
{
    // The page may be closed during the wait. A page that is gone, or has no web view, counts as
    // loaded, so the tour does not sit out all attempts for it; otherwise a non-empty title is the
    // sign.
    QPointer<QZ_WebViewController> alive(screen);
    pollUntil([alive] { return !alive || !alive->mWebview() || !alive->mWebview()->title().isEmpty(); }, kLoadAttempts,
              std::move(then));
}

void QZ_WebPagesDemo::pushPayloadPage()
{
    const QString url = QZ_NewsWebHost::pageUrl(QStringLiteral("position.html"));
    QZLib::shareQZ()->qzlibHandleApns({{QStringLiteral("key1"), QStringLiteral("go_custom")},
                                       {QStringLiteral("key2"), url}});
    // The push handler's result is not used here, so the page is looked for on the presented
    // stacks. The last one found decides, and page becomes null if its top screen is not a web
    // page.
    QZ_WebViewController *page = nullptr;
    for (auto *navigation : mWindow->findChildren<QZ_NavigationController *>())
        if (navigation->isPresented())
            page = qobject_cast<QZ_WebViewController *>(navigation->topViewController());
    QPointer<QZ_WebViewController> alive(page);
    whenLoaded(page, [this, alive] {
        mScreenshot(QStringLiteral("03-web-push.png"));
        if (alive && alive->navigationController())
            alive->closeAction();
        QTimer::singleShot(kPaintMsecs, this, &QZ_WebPagesDemo::announcements);
    });
}

void QZ_WebPagesDemo::showPushed(const QString &url, const QString &title, int showType, const QString &localFile,
                                 const QString &shot, std::function<void()> next)
{
    // If the screen cannot be made or the stack is gone, done runs at once and the remaining pages
    // are left out.
    auto *screen = qobject_cast<QZ_WebViewController *>(
        QZ_ScreenFactoryTable::shared().createWebPage(QZ_WebPage{url, title, showType, localFile, {}}));
    if (!screen || !mNavigation) {
        mDone();
        return;
    }
    mNavigation->pushViewController(screen);
    // Kept for announcementAfterLink(), which goes on with the same page.
    mCurrent = screen;
    whenLoaded(screen, [this, shot, next = std::move(next)] {
        mScreenshot(shot);
        next();
    });
}

void QZ_WebPagesDemo::announcements()
{
    showPushed(QZ_NewsWebHost::pageUrl(QStringLiteral("messageList.html")), QZ_Localizable::text("公告"), 0, {},
               QStringLiteral("04-web-announcements.png"), [this] { announcementAfterLink(); });
}

void QZ_WebPagesDemo::announcementAfterLink()
{
    // Without the page there is no link to follow, so the tour moves on to the agreement.
    if (!mCurrent || !mCurrent->mWebview()) {
        agreement();
        return;
    }
    QZ_WebView *web = mCurrent->mWebview();
    // Taken before the click. The old page already has a title, so whenLoaded() would be satisfied
    // at once; only a change of title shows that the linked page has arrived.
    const QString before = web->title();
    web->evaluateJavaScript(QStringLiteral("document.getElementById('first').click()"), {});
    QPointer<QZ_WebViewController> alive(mCurrent);
    pollUntil([alive, before] { return !alive || alive->mWebview()->title() != before; }, kLoadAttempts, [this] {
        mScreenshot(QStringLiteral("05-web-announcement-after-link.png"));
        // The announcements page was left on the stack for the link, so it is popped here and not
        // in its own step.
        popToRoot();
        agreement();
    });
}

void QZ_WebPagesDemo::agreement()
{
    showPushed(QZ_NewsWebHost::pageUrl(QStringLiteral("user_protocol.html")), QZ_Localizable::text("用户协议"), 0, {},
               QStringLiteral("06-web-agreement.png"), [this] {
                   popToRoot();
                   partnerWithMask();
               });
}

void QZ_WebPagesDemo::partnerWithMask()
{
    showPushed(QZ_NewsWebHost::pageUrl(QStringLiteral("partner/radio.html")), QZ_Localizable::text("点播电台"), 3, {},
               QStringLiteral("07-web-partner-mask.png"), [this] {
                   popToRoot();
                   englishAgreement();
               });
}

// The one page with an empty address: its content is named by the local file instead.
void QZ_WebPagesDemo::englishAgreement()
{
    showPushed({}, QZ_Localizable::text("用户协议"), 0, QStringLiteral("protocol_en.txt"),
               QStringLiteral("08-web-protocol-en.png"), [this] {
                   popToRoot();
                   QTimer::singleShot(kPaintMsecs, this, [this] { mDone(); });
               });
}

void QZ_WebPagesDemo::popToRoot()
{
    // With three controllers on the stack this pops twice. The loop relies on popViewController()
    // shortening viewControllers() before it returns.
    if (mNavigation)
        while (mNavigation->viewControllers().size() > 1)
            mNavigation->popViewController();
}
