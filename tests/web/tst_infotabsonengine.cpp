/*
 * Pushes each tab's screen on a fresh window and page host, then checks the page title, the path
 * requested from the host and the analytics entries. Each data row runs the whole path once, from
 * deployment to popping the screen.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AnalyticsService.h"
#include "QZ_DiscoveryViewController.h"
#include "QZ_NewsViewController.h"
#include "WebEngineWorld.h"
#include "WebScreenFixture.h"

// The news and discovery tabs on QtWebEngine against the simulator's news host: their pages load
// for real and their analytics page views begin on appearance and end on leaving.
class TestInfoTabsOnEngine : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void theTabsLoadTheirPagesOnTheEngine_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("code");
        // The code completes the analytics entries: "Z" is looked for as "begin Z" and later as
        // "end Z".
        QTest::newRow("news") << "news" << "资讯" << "/news/newList.html" << "Z";
        QTest::newRow("discovery, logged out") << "discovery" << "发现" << "/news/find-.html" << "F";
    }
    void theTabsLoadTheirPagesOnTheEngine()
    {
        QFETCH(QString, tab);
        QFETCH(QString, pageTitle);
        QFETCH(QString, request);
        QFETCH(QString, code);
        // Declared before the fixture, so the window is destroyed before the host it loads from.
        WebEngineWorld world;
        QVERIFY(world.deploy());
        WebScreenFixture fixture;
        // The cast gives both branches a common pointer type.
        QZ_InfoTabWebScreen *screen = tab == "news" ? static_cast<QZ_InfoTabWebScreen *>(new QZ_NewsViewController)
                                                    : new QZ_DiscoveryViewController;
        // Cleared before the push, since appearing is what records the "begin" entry.
        QZ_AnalyticsService::shared().reset();
        fixture.navigation()->pushViewController(screen);
        fixture.settle();
        QVERIFY(screen->mShowWebView());
        QTRY_COMPARE_WITH_TIMEOUT(screen->mShowWebView()->title(), pageTitle, QZTest::kEventMsecs);
        // No wait is needed: the title has arrived, so the host has already been asked.
        QVERIFY(world.requests().contains(request));
        QVERIFY(QZ_AnalyticsService::shared().pageViews().contains("begin " + code));

        // Leaving the tab ends its view.
        fixture.navigation()->popViewController();
        // The popped screen may be deleted here, so only the analytics record is read afterwards.
        fixture.settle();
        QVERIFY(QZ_AnalyticsService::shared().pageViews().contains("end " + code));
    }
};

QZ_TEST_REGISTER(TestInfoTabsOnEngine)
#include "tst_infotabsonengine.moc"
