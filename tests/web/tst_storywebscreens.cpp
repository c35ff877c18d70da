// The story module's web screens on QtWebEngine against the simulator's pages: the sale page
// with its tool bar, the screen without one, the script bridge, and the failure alerts.

#include "QZTest.h"

#include "BTWebToolBar.h"
#include "QZ_WebScreens.h"
#include "QZ_WebViewController.h"
#include "StoryWebWorld.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>

namespace {
constexpr int kLoadMsecs = StoryWebWorld::kLoadMsecs;

QPushButton *barButton(QZ_NavigationController *navigation, const QString &name)
{
    for (QPushButton *button : navigation->navigationBar()->findChildren<QPushButton *>(name))
        if (button->isVisible())
            return button;
    return nullptr;
}

bool barShows(QZ_NavigationController *navigation, const QString &text)
{
    for (QPushButton *button : navigation->navigationBar()->findChildren<QPushButton *>())
        if (button->isVisible() && button->text() == text)
            return true;
    return false;
}

// An address on 127.0.0.1 where nothing listens.
QString closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return {};
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("https://127.0.0.1:%1/sale.html").arg(port);
}
} // namespace

class TestStoryWebScreens : public QObject {
    Q_OBJECT
    StoryWebWorld w;

private slots:
    void init() { QVERIFY(w.setUp()); }
    void cleanup() { w.tearDown(); }

    // Whatever the opener calls it, the sale page is "vaz", with the tool bar and no experience
    // link. The tool bar walks the history; the bar's back button leaves with history left.
    void salePageWithToolBar()
    {
        auto *screen = w.openSale(w.page(QStringLiteral("partner/sale.html")), QStringLiteral("商城"));
        QVERIFY(screen);
        QCOMPARE(w.barTitle(), QStringLiteral("vaz"));
        QVERIFY(!barShows(w.navigation, QStringLiteral("先去体验")));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("vaz故事机"), kLoadMsecs);
        BTWebToolBar *bar = screen->theWebView()->webToolBar();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->height(), 49);
        QCOMPARE(bar->geometry().bottom(), screen->theWebView()->height() - 1);
        QTRY_VERIFY_WITH_TIMEOUT(!bar->goBackBtn()->isEnabled(), kLoadMsecs);
        QVERIFY(!bar->goForwardBtn()->isEnabled());

        StoryWebWorld::run(screen, QStringLiteral("document.getElementById('detail').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("vaz详情"), kLoadMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(bar->goBackBtn()->isEnabled(), kLoadMsecs);
        QVERIFY(!bar->goForwardBtn()->isEnabled());

        WindowInput::tap(bar->goBackBtn());
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("vaz故事机"), kLoadMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(bar->goForwardBtn()->isEnabled(), kLoadMsecs);
        QVERIFY(!bar->goBackBtn()->isEnabled());
        WindowInput::tap(bar->goForwardBtn());
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("vaz详情"), kLoadMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(bar->goBackBtn()->isEnabled(), kLoadMsecs);

        QPushButton *back = barButton(w.navigation, QStringLiteral("BTNavBackButton"));
        QVERIFY(back);
        WindowInput::tap(back);
        w.settle();
        QCOMPARE(w.navigation->topViewController(), w.root);
    }

    void titleIsAlwaysVaz_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("vaz") << "vaz";
        QTest::newRow("another title") << "去购买";
        QTest::newRow("none") << "";
    }
    void titleIsAlwaysVaz()
    {
        QFETCH(QString, given);
        QVERIFY(w.openSale(w.page(QStringLiteral("partner/sale.html")), given));
        QCOMPARE(w.barTitle(), QStringLiteral("vaz"));
    }

    // Without the tool bar: "关闭" only once a finished page has history, and the back arrow walks
    // back one page per tap before it leaves.
    void withoutToolBarTheArrowWalksBack()
    {
        auto *screen = new BTJavascriptViewController;
        screen->initWithUrlAndColor(w.page(QStringLiteral("test/links.html")), QColor());
        screen->setTheTitle(QStringLiteral("页面"));
        w.navigation->pushViewController(screen);
        w.settle();
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("Links"), kLoadMsecs);
        QCOMPARE(w.barTitle(), QStringLiteral("页面"));
        QVERIFY(!screen->theWebView()->webToolBar());
        QVERIFY(screen->closeWebBtn() && !screen->closeWebBtn()->isVisible());

        StoryWebWorld::run(screen, QStringLiteral("document.getElementById('next').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("Second"), kLoadMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(screen->closeWebBtn()->isVisible(), kLoadMsecs);

        QPushButton *arrow = barButton(w.navigation, QStringLiteral("BTWebBackArrow"));
        QVERIFY(arrow);
        WindowInput::tap(arrow);
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("Links"), kLoadMsecs);
        QCOMPARE(w.navigation->topViewController(), screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->closeWebBtn()->isVisible(), kLoadMsecs);
        WindowInput::tap(arrow);
        w.settle();
        QCOMPARE(w.navigation->topViewController(), w.root);
    }

    void closeLeavesAtOnce()
    {
        // The sale page with its link shown and without the tool bar.
        auto *screen = w.openSale(w.page(QStringLiteral("test/links.html")), QStringLiteral("vaz"), false, false);
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("Links"), kLoadMsecs);
        QVERIFY(barShows(w.navigation, QStringLiteral("先去体验")));
        QVERIFY(!screen->closeWebBtn()->isVisible());
        StoryWebWorld::run(screen, QStringLiteral("document.getElementById('next').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->closeWebBtn()->isVisible(), kLoadMsecs);
        WindowInput::tap(screen->closeWebBtn());
        w.settle();
        QCOMPARE(w.navigation->topViewController(), w.root);
    }

    // The page's calls reach handlers that answer nothing and change nothing; "init_finished"
    // comes at every connection; a finished load runs the page's finish function.
    void bridgeHandlersAndGreeting()
    {
        auto *screen = w.openSale(w.page(QStringLiteral("test/bridge.html")));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("init=1 answers=0 finish=1 calls=0"),
                                  kLoadMsecs);

        StoryWebWorld::run(screen, QStringLiteral("callAll()"));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("init=1 answers=0 finish=1 calls=7"),
                                  kLoadMsecs);
        // A round trip through the channel after the calls: any answer would have come by now.
        StoryWebWorld::run(screen, QStringLiteral("WebViewJavascriptBridge.registerHandler('late', function(){})"));
        QTRY_VERIFY_WITH_TIMEOUT(StoryWebWorld::run(screen, QStringLiteral("1")).toInt() == 1, kLoadMsecs);
        QCOMPARE(StoryWebWorld::pageTitle(screen), QStringLiteral("init=1 answers=0 finish=1 calls=7"));
        QCOMPARE(w.navigation->topViewController(), screen);
        QVERIFY(w.dialogs({}).isEmpty());

        // Away and back: the bridge is dropped and made again, and greets the page again.
        auto *above = new QZ_BaseViewController;
        w.navigation->pushViewController(above);
        w.settle();
        QVERIFY(!screen->hasJavascriptBridge());
        w.navigation->popViewController();
        w.settle();
        QVERIFY(screen->hasJavascriptBridge());
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("init=2 answers=0 finish=1 calls=7"),
                                  kLoadMsecs);
    }

    void scriptAlerts()
    {
        const QString page = w.page(QStringLiteral("test/bridge.html"));
        auto *screen = w.openSale(page);
        QTRY_VERIFY_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen).startsWith(QLatin1String("init=1")), kLoadMsecs);
        StoryWebWorld::run(screen, QStringLiteral("alert(); 2"));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::run(screen, QStringLiteral("3")).toInt(), 3, kLoadMsecs);
        QVERIFY(QZTestWorld::notifier().shownOfKind(QStringLiteral("alert")).isEmpty());

        StoryWebWorld::run(screen, QStringLiteral("alert('来自vaz页面的提示')"));
        QTRY_COMPARE_WITH_TIMEOUT(QZTestWorld::notifier().shownOfKind(QStringLiteral("alert")).size(), 1, kLoadMsecs);
        const QZ_RecordingNotifier::Shown alert = QZTestWorld::notifier().shownOfKind(QStringLiteral("alert")).first();
        // Titled with the page's host: a page cannot pass its words off as the application's.
        QCOMPARE(alert.title, QUrl(page).host());
        QCOMPARE(alert.text, QStringLiteral("来自vaz页面的提示"));
        QCOMPARE(alert.buttons, QStringList{QStringLiteral("确定")});
    }

    // A closed port on 127.0.0.1 alerts once; a second failure while the alert is up adds none;
    // after "确定" the next failure alerts again.
    void unreachablePageAlertsOnceAtATime()
    {
        const QString closed = closedPort();
        QVERIFY(!closed.isEmpty());
        auto *screen = w.openSale(closed);
        QTRY_COMPARE_WITH_TIMEOUT(w.dialogs(QStringLiteral("BTWebFailureDialog")).size(), 1, kLoadMsecs);
        QZ_Timing::advance(500);
        BTPopupDialog *dialog = w.dialogs(QStringLiteral("BTWebFailureDialog")).first();
        QCOMPARE(StoryWebWorld::texts(dialog),
                 (QStringList{QStringLiteral("无法打开网页"), QStringLiteral("打不开该网页,因为它尚未接入互联网。")}));

        QSignalSpy finished(screen->theWebView()->webView()->widget(), SIGNAL(loadFinished(bool)));
        screen->theWebView()->loadWebRequest(QUrl(closed));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kLoadMsecs);
        QCOMPARE(w.dialogs(QStringLiteral("BTWebFailureDialog")).size(), 1);

        WindowInput::tap(dialog->buttons().first());
        QZ_Timing::advance(1000);
        QTRY_VERIFY(w.dialogs(QStringLiteral("BTWebFailureDialog")).isEmpty());
        screen->theWebView()->loadWebRequest(QUrl(closed));
        QTRY_COMPARE_WITH_TIMEOUT(w.dialogs(QStringLiteral("BTWebFailureDialog")).size(), 1, kLoadMsecs);
    }

    // A load cut short by the next, and a page sent to a blank one: no alert, still on the page.
    void cancelledAndBlankStaySilent()
    {
        auto *screen = w.openSale(w.page(QStringLiteral("test/links.html")));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("Links"), kLoadMsecs);
        // A load stopped on its way, an address replaced by the next before it starts, and a page
        // sent to a blank one.
        screen->theWebView()->loadWebRequest(QUrl(w.page(QStringLiteral("test/third.html"))));
        screen->theWebView()->webView()->stop();
        screen->theWebView()->loadWebRequest(QUrl(w.page(QStringLiteral("test/second.html"))));
        screen->theWebView()->loadWebRequest(QUrl(w.page(QStringLiteral("test/blank-redirect.html"))));
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("Blank redirect"), kLoadMsecs);
        QSignalSpy finished(screen->theWebView()->webView()->widget(), SIGNAL(loadFinished(bool)));
        StoryWebWorld::run(screen, QStringLiteral("document.getElementById('blank').click()"));
        // The blank page, then the way back.
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 2, kLoadMsecs);
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("Blank redirect"), kLoadMsecs);
        // The way back may still be on its way when the title (the same before and after) shows.
        QTRY_COMPARE_WITH_TIMEOUT(screen->theWebView()->webView()->url().path(), QStringLiteral("/news/test/blank-redirect.html"),
                                  kLoadMsecs);
        QVERIFY(w.dialogs(QStringLiteral("BTWebFailureDialog")).isEmpty());
    }

    // The application's own page screen keeps pages without a bridge, also after a module
    // screen made one.
    void applicationScreenHasNoBridge()
    {
        auto *story = w.openSale(w.page(QStringLiteral("test/bridge.html")));
        QTRY_VERIFY_WITH_TIMEOUT(StoryWebWorld::pageTitle(story).startsWith(QLatin1String("init=1")), kLoadMsecs);
        QCOMPARE(StoryWebWorld::run(story, QStringLiteral("typeof WebViewJavascriptBridge")).toString(),
                 QStringLiteral("object"));
        QZ_WebScreens::registerScreens();
        auto *page = qobject_cast<QZ_WebViewController *>(QZ_ScreenFactoryTable::shared().createWebPage(
            {w.page(QStringLiteral("test/qt-probe.html")), {}, 0, {}}));
        QVERIFY(page);
        w.navigation->pushViewController(page);
        w.settle();
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), QStringLiteral("no-qt"), kLoadMsecs);
    }
};

QZ_TEST_REGISTER(TestStoryWebScreens)
#include "tst_storywebscreens.moc"
