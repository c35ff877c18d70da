/*
 * Drives the news screen through a scripted web page and counts the page loads it asks for. A test
 * first calls open(), which resets the shared test world, sets the network state and shows a new
 * controller; with a network this already causes the first load. The test then finishes or fails
 * that load, moves the clock, pulls or taps, and compares the running total, so a count of 1 means
 * that nothing was reloaded.
 */
#include "InfoScreenFixture.h"
#include "QZTest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_Clock.h"
#include "QZ_NewsViewController.h"
#include "QZ_NewsWebHost.h"
#include "QZ_Reachability.h"

// The news tab: when it loads (network, age of the last load, pull) and where a tapped article goes.
class TstNewsTab : public QObject {
    Q_OBJECT

    QZ_NewsViewController *mNews = nullptr;
    // Set up around mNews in open() and dropped in cleanup(). mNews itself is not cleared there,
    // so it must not be used again before the next open().
    std::unique_ptr<InfoScreenFixture> mFixture;

    QZ_ScriptedWebView *page() const { return InfoScreenFixture::rootPage(mNews->mShowWebView()); }
    qsizetype loads() const { return page()->loads().size(); }

    void open(bool reachable = true)
    {
        QZTestWorld::reset();
        // The network state comes before the controller, so that its first appearance already
        // meets it.
        QZ_Reachability::shared()->setForcedReachable(reachable);
        mNews = new QZ_NewsViewController;
        mFixture = std::make_unique<InfoScreenFixture>(mNews);
    }

private slots:
    void cleanup() { mFixture.reset(); }

    void networkOffAlertsAndTheNextAppearanceLoads()
    {
        open(false);
        QCOMPARE(loads(), 0);
        QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").size(), 1);
        QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").first().text, QStringLiteral("网络连接不可用,请检查设置"));
        QZ_Reachability::shared()->setForcedReachable(true);
        mFixture->reappear();
        // Comparing the whole list checks the number as well as the address: one load, caused by
        // the reappearance.
        QCOMPARE(page()->loads(), QList<QUrl>{QUrl(QZ_NewsWebHost::pageUrl("newList.html"))});
        QVERIFY(QZ_AnalyticsService::shared().pageViews().contains("begin Z"));
    }

    void unfinishedLoadIsTriedOnEveryAppearance()
    {
        open();
        // The clock stands aside here: a load that failed does not count as a recent one, so
        // reappearing loads again at once, 1 + 1 = 2.
        page()->failLoad();
        mFixture->reappear();
        QCOMPARE(loads(), 2);
        QVERIFY(page()->stops() >= 1); // leaving the tab stopped the load
    }

    // The limit is exclusive: an age of exactly 1800 s still keeps the page. The loads column
    // includes the first load from open().
    void reloadsOnlyWhenTheLastLoadIsOld_data()
    {
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<int>("loads");
        QTest::newRow("1799 s: none") << 1799 << 1;
        QTest::newRow("1800 s: none") << 1800 << 1;
        QTest::newRow("1801 s: one") << 1801 << 2;
    }

    void reloadsOnlyWhenTheLastLoadIsOld()
    {
        QFETCH(int, secondsLater);
        QFETCH(int, loads);
        open();
        // The clock is fixed before the load finishes, so that the age counts from a known moment.
        // advance() is given milliseconds: 1801 s becomes 1801000.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        page()->finishLoad(QStringLiteral("资讯"));
        QZ_Clock::advance(qint64(secondsLater) * 1000);
        mFixture->reappear();
        // QFETCH declared a local loads that hides the method, hence this->.
        QCOMPARE(this->loads(), loads);
    }

    void pullReloadsBeyond100PointsWhileIdle_data()
    {
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("loads");
        QTest::newRow("100 points: none") << 100.0 << false << 1;
        QTest::newRow("101 points: one") << 101.0 << false << 2;
        QTest::newRow("101 points while loading: none") << 101.0 << true << 1;
    }

    void pullReloadsBeyond100PointsWhileIdle()
    {
        QFETCH(qreal, points);
        QFETCH(bool, loading);
        QFETCH(int, loads);
        open();
        // Without finishLoad() the load begun in open() is still running, which the HUD check
        // below confirms before the pull.
        if (!loading)
            page()->finishLoad();
        QCOMPARE(mNews->mNetHud() != nullptr, loading);
        page()->pullDown(points);
        page()->pullDown(points); // the drag goes on: the indicator of its own load holds it
        QCOMPARE(this->loads(), loads);
    }

    void pullWithoutNetworkAlertsOncePerPull()
    {
        open();
        page()->finishLoad();
        QZ_Reachability::shared()->setForcedReachable(false);
        page()->pullDown(120);
        page()->pullDown(150);
        // Both distances are beyond the 100-point limit, yet the second belongs to the same drag
        // and adds no alert.
        QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").size(), 1);
        QCOMPARE(loads(), 1);
    }

    void tappedArticleIsPushedWithShareAndTheListStays()
    {
        open();
        page()->finishLoad();
        const QUrl article = QZ_NewsWebHost::pageUrl("article-1.html");
        // A false result means that the list page does not follow the link itself; the article
        // opens in a pushed controller instead.
        QVERIFY(!page()->tapLink(article));
        InfoScreenFixture::settle();
        QZ_WebViewController *pushed = mFixture->pushedPage();
        QVERIFY(pushed);
        QCOMPARE(pushed->mWebUrl(), article.toString());
        QCOMPARE(pushed->mWebTitle(), QStringLiteral("资讯详情"));
        QCOMPARE(pushed->mShowType(), 2);
        QVERIFY(pushed->hidesBottomBarWhenPushed());
        QCOMPARE(page()->url(), QUrl(QZ_NewsWebHost::pageUrl("newList.html")));
    }

    void linkOtherThanWebIsNotOpened()
    {
        open();
        QVERIFY(!page()->tapLink(QUrl(QStringLiteral("file:///etc/passwd"))));
        InfoScreenFixture::settle();
        // Only the root is left on the stack: the link was refused by the page and nothing was
        // pushed for it.
        QCOMPARE(mFixture->navigation()->viewControllers().size(), 1);
    }
};

QZ_TEST_REGISTER(TstNewsTab)
#include "tst_newstab.moc"
