#include "AppOnDemoWorld.h"
#include "DemoWorldScreens.h"
#include "DevServerDeployment.h"
#include "DevServerHttpServices.h"
#include "EnginePage.h"
#include "HandStrokes.h"
#include "QZTest.h"
#include "QZ_AppStyle.h"
#include "QZ_InfoScreens.h"
#include "QZ_InfoTabWebScreen.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsWebHost.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingRoutes.h"
#include "QZ_TouchScrolling.h"
#include "QZ_WebScreens.h"
#include "QZ_WebViewController.h"
#include "QZ_WebViewFactory.h"

#include <QHostAddress>
#include <QPointer>
#include <QScroller>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <optional>

using namespace DemoWorldScreens;
using namespace HandStrokes;

namespace {
// The page on a web screen of the application: a page screen or a news tab.
QZ_WebView *webViewOf(QZ_BaseViewController *screen)
{
    if (auto *page = qobject_cast<QZ_WebViewController *>(screen))
        return page->mWebview();
    if (auto *tab = qobject_cast<QZ_InfoTabWebScreen *>(screen))
        return tab->mShowWebView();
    return nullptr;
}

// The page's answer to the script, once it has run it: one wait, never inside another.
std::optional<QVariant> pageAnswer(QZ_WebView *view, const QString &script)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    view->evaluateJavaScript(script, [result](const QVariant &value) { *result = value; });
    if (!QTest::qWaitFor([result] { return result->has_value(); }, QZTest::kEventMsecs))
        return std::nullopt;
    return *result;
}

// A person strokes a page once it is loaded, drawn and no longer under the load's busy view,
// which fades on virtual time. The waits here end on the clock, once: a condition that never
// holds fails its row in the time an event may take.
bool becomesReadyForTheHand(QZ_WebView *view, const EnginePage &page)
{
    return QTest::qWaitFor(
        [view, &page] {
            QZ_Timing::advance(50);
            QWidget *input = view->widget()->focusProxy();
            return !page.isLoading() && input && page.drawnHeight() > 0 && inSight(QZ_KeyWindow::window(), input);
        },
        QZTest::kEventMsecs);
}

// The height of the page's document, once the engine has drawn a frame of all of it (it tells the
// height of what it drew some time after the page's layout).
std::optional<int> wholeDocumentHeight(QZ_WebView *view, const EnginePage &page)
{
    const std::optional<QVariant> answer = pageAnswer(view, QStringLiteral("document.documentElement.scrollHeight"));
    if (!answer)
        return std::nullopt;
    const int height = answer->toInt();
    if (!QTest::qWaitFor([&page, height] { return page.drawnHeight() == height; }, QZTest::kEventMsecs))
        return std::nullopt;
    return height;
}

// The engine tells where the page stands with each frame it draws.
bool drawnScrolledTo(const EnginePage &page, int y)
{
    return QTest::qWaitFor([&page, y] { return page.scrollY() >= y; }, QZTest::kEventMsecs);
}
} // namespace

// The application's web pages on the demo world, in a window of the smallest phone's height, move
// under the hand as its lists do: a stroke up scrolls the page about as far as the hand went, and
// a pull down at the top of the news fetches it again; neither selects text nor opens a link the
// stroke began on.
class TstWebPageScrolling : public QObject {
    Q_OBJECT

    // The news host's pages are the simulator's, on 127.0.0.1, which answers the key the
    // application ships with.
    DevServerHttpServices mServices{
        DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json").value(QStringLiteral("httpVerifyKey")).toString()};
    AppOnDemoWorld mApp;

    // The web pages the application shows from the news host, and whether a pull at the top
    // fetches the page again.
    struct WebScreen {
        QString row;
        Screen screen;
        QZ_WebPage page = {};
        bool pullReloads = false;
    };
    static QList<WebScreen> webScreens()
    {
        const auto newsPage = [](const QString &title, const QString &name) {
            QZ_WebPage page;
            page.title = title;
            page.newsPage = name;
            return page;
        };
        return {
            {"news tab", {"QZ_NewsViewController", kVq71, {}}, {}, true},
            {"discovery tab", {"QZ_DiscoveryViewController", kVq71, {}}},
            {"article", {}, QZ_WebPage{QZ_NewsWebHost::pageUrl("article-1.html"), "资讯详情", QZ_WebViewController::ShowShare, {}, {}}},
            {"watch instructions", {}, newsPage("使用说明", QZ_SettingRoutes::helpPage(device(kVq71)))},
            {"second family's instructions", {}, QZ_WebPage{QZ_NewsWebHost::pageUrl("rx_instructions.html"), "使用说明", 0, {}, {}}},
            {"announcements", {}, newsPage("公告", "messageList.html")},
            {"user agreement", {}, QZ_WebPage::userAgreement()},
        };
    }

private slots:
    void initTestCase()
    {
        QZ_AppStyle::install();
        QZ_TouchScrolling::enableEverywhere();
        QVERIFY2(mServices.start(QHostAddress::LocalHost), qPrintable(mServices.errorString()));
        QVERIFY(mApp.start({{QStringLiteral("N1"), mServices.roleHosts().value(QStringLiteral("N1"))}}));
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QZ_InfoScreens::registerScreens();
        QZ_WebScreens::registerScreens();
        QZ_KeyWindow::window()->resize(QZ_KeyWindow::kDefaultWidth, 480);
        // The first view of a process starts the engine's own processes, which on a loaded small
        // machine under the sanitizers takes longer than a page: here, once, so that each row
        // waits for its own page alone.
        const std::unique_ptr<QZ_WebView> first = QZ_WebViewFactory::create();
        QVERIFY2(first, "the web engine did not load");
        QSignalSpy loaded(first->widget(), SIGNAL(loadFinished(bool)));
        first->loadHtml(QStringLiteral("<title>-</title>"), QUrl(QStringLiteral("https://127.0.0.1/")));
        QVERIFY(loaded.wait(QZTest::kEventMsecs));
    }

    void cleanupTestCase() { mApp.tearDown(); }

    void everyWebPageScrollsByHand_data()
    {
        const QList<WebScreen> all = webScreens();
        addHandRows(all.size(), [&all](int i) { return all[i].row; });
    }
    void everyWebPageScrollsByHand()
    {
        QFETCH(int, index);
        QFETCH(Hand, hand);
        QFETCH(int, steps);
        const WebScreen web = webScreens().at(index);
        selectWatch(kVq71);
        const QZ_ScreenFactoryTable &table = QZ_ScreenFactoryTable::shared();
        QZ_BaseViewController *shown = web.screen.name.isEmpty() ? table.createWebPage(web.page)
                                                                 : table.createNamedScreen(web.screen.name, web.screen.args);
        QVERIFY2(shown, qPrintable("no screen for the " + web.row));
        QPointer<QZ_NavigationController> navigation = present(shown);
        QZ_WebView *view = webViewOf(shown);
        QVERIFY2(view, "no web view: the engine did not load");
        const EnginePage page(view);
        QVERIFY(page.object());
        QVERIFY2(becomesReadyForTheHand(view, page), "the page was never ready for the hand");
        QWidget *input = view->widget()->focusProxy();
        std::optional<int> height = wholeDocumentHeight(view, page);
        QVERIFY2(height, "the page was never drawn whole");
        const int distance = input->height() / 2;
        const QUrl url = view->url();
        const QPoint middle(input->width() / 2, input->height() / 2);

        if (web.pullReloads) {
            const QString requested = url.path();
            const qsizetype asked = mServices.newsPages().requests().count(requested);
            QSignalSpy reloaded(page.object(), SIGNAL(loadFinished(bool)));
            handStroke(hand, input, QPoint(middle.x(), input->height() / 4), QPoint(0, distance), steps);
            QVERIFY2(reloaded.wait(QZTest::kEventMsecs), "the pull fetched nothing");
            QVERIFY(reloaded.first().first().toBool());
            QCOMPARE(mServices.newsPages().requests().count(requested), asked + 1);
            QVERIFY2(becomesReadyForTheHand(view, page), "the page fetched again was never ready for the hand");
            height = wholeDocumentHeight(view, page);
            QVERIFY2(height, "the page fetched again was never drawn whole");
            QCOMPARE(page.scrollY(), 0);
        }

        // Up the page as far as the hand went, or to its end (the simulator's articles and
        // instructions fit the view: there the stroke must still select and open nothing).
        const int reach = std::min(distance, *height - input->height());
        handStroke(hand, input, QPoint(middle.x(), input->height() * 3 / 4), QPoint(0, -distance), steps);
        QVERIFY(cameToRest(QScroller::scroller(view->widget())));
        // The first few points of a stroke only tell it from a tap.
        QVERIFY2(drawnScrolledTo(page, std::min(distance - 30, reach)),
                 qPrintable(QStringLiteral("at %1 of %2").arg(page.scrollY()).arg(reach)));
        const std::optional<QVariant> selected =
            pageAnswer(view, QStringLiteral("window.getSelection().toString()"));
        QVERIFY2(selected, "the page never told its selection");
        QCOMPARE(selected->toString(), QString());
        QCOMPARE(view->url(), url);
        QCOMPARE(navigation->topViewController(), shown);

        delete navigation.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QZ_TEST_REGISTER(TstWebPageScrolling)
#include "tst_webpagescrolling.moc"
