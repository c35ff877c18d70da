/*
 * Tests what the page screen decides for itself, with a scripted view in place of an engine, so
 * that no host and no waiting for one are needed. The scripted view is installed as the maker's
 * product before a screen is pushed; page() then reaches the view that push made. Through it a
 * test plays the engine's part, finishing or failing loads, tapping links and raising script
 * alerts. Navigation and animations take their own time, so tests call settle or advance the test
 * clock before they look at the result.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AnalyticsService.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_NavigationBar.h"
#include "QZ_Reachability.h"
#include "QZ_ScriptedWebView.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"
#include "QZ_TouchScrolling.h"
#include "WebScreenFixture.h"
#include "WindowInput.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>

namespace {
const QString kFirst = QStringLiteral("https://news.example/news/messageList.html");
const QString kSecond = QStringLiteral("https://news.example/news/message.html");

// The scripted view made last, so it belongs to the current test only after a push with an
// address; screens with bundled text make none.
QZ_ScriptedWebView *page()
{
    return QZ_ScriptedWebView::last();
}

// Counts instead of answering yes or no, so that an indicator left over from an earlier load shows
// up as 2.
int shownBusy(QWidget *screen)
{
    int shown = 0;
    for (auto *hud : screen->findChildren<QZ_BusyIndicatorView *>())
        shown += hud->isShown() ? 1 : 0;
    return shown;
}
} // namespace

// The page screen's own logic, on a scripted web view.
class TestWebViewController : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_ScriptedWebView::installAsMaker();
    }

    void loadsThePageAndNothingElse()
    {
        WebScreenFixture fixture;
        // Both an address and a bundled file are given, and the address wins: a web view is made
        // and no text view. The address also gets its scheme and the space its escape, so the
        // screen does not load the text as it was passed.
        auto *screen = fixture.push({QStringLiteral("news.example/a b.html"), QStringLiteral("公告"), 0,
                                     QStringLiteral("protocol_en.txt")});
        QVERIFY(screen->mWebview());
        QVERIFY(!screen->mTextview());
        QCOMPARE(page()->loads(), QList<QUrl>{QUrl(QStringLiteral("http://news.example/a%20b.html"))});
        QCOMPARE(screen->title(), QStringLiteral("公告"));
        QCOMPARE(page()->widget()->geometry(), screen->rect());
    }

    void refusedAddressLoadsNothing()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({QStringLiteral("javascript:alert(1)"), {}, 0, {}});
        // The web view is there even though the address is refused; it just gets no load. The
        // refusal is silent, unlike the unreachable network, which alerts.
        QVERIFY(screen->mWebview());
        QVERIFY(page()->loads().isEmpty());
        QVERIFY(QZTestWorld::notifier().shownOfKind(QStringLiteral("alert")).isEmpty());
    }

    void unreachableNetworkAlertsAndLoadsNothing()
    {
        QZ_Reachability::shared()->setForcedReachable(false);
        WebScreenFixture fixture;
        fixture.push({kFirst, {}, 0, {}});
        // Shared by the whole process, so it is lifted right after the push; a failing check below
        // would otherwise leave the network off for later tests.
        QZ_Reachability::shared()->setForcedReachable(std::nullopt);
        QVERIFY(page()->loads().isEmpty());
        const auto alerts = QZTestWorld::notifier().shownOfKind(QStringLiteral("alert"));
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, QStringLiteral("温馨提示"));
        QCOMPARE(alerts.first().text, QStringLiteral("网络连接不可用,请检查设置"));
        QCOMPARE(alerts.first().buttons, QStringList{QStringLiteral("确定")});
    }

    void bundledText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("shipped English agreement") << "protocol_en.txt" << "Luvetra Watch User Agreement";
        QTest::newRow("shipped Chinese agreement") << "protocol_zh.txt" << "露维塔手表用户协议";
        QTest::newRow("missing file") << "nothing_here.txt" << "";
        // This path and the absolute one end like a missing file: the text view is made but stays
        // empty.
        QTest::newRow("path out of the bundle") << "../bundle/protocol_en.txt" << "";
        QTest::newRow("absolute path") << "/etc/hostname" << "";
    }
    void bundledText()
    {
        QFETCH(QString, file);
        QFETCH(QString, firstLine);
        WebScreenFixture fixture;
        auto *screen = fixture.push({{}, QStringLiteral("用户协议"), 0, file});
        QVERIFY(!screen->mWebview());
        QVERIFY(screen->mTextview());
        QVERIFY(screen->mTextview()->isReadOnly());
        // Takes the text up to the first line break; an empty text gives an empty first line, as
        // the refused rows want.
        QCOMPARE(screen->mTextview()->toPlainText().section(QLatin1Char('\n'), 0, 0), firstLine);
    }

    // The bundled text is a phone page: no scroll bar drawn, and it moves under a finger and a
    // mouse drag all the same.
    void bundledTextScrollsByHandWithoutAScrollBar_data()
    {
        QTest::addColumn<bool>("finger");
        QTest::newRow("finger") << true;
        QTest::newRow("mouse") << false;
    }
    void bundledTextScrollsByHandWithoutAScrollBar()
    {
        QFETCH(bool, finger);
        // init does not switch hand scrolling on, so the test does it itself.
        QZ_TouchScrolling::enableEverywhere();
        WebScreenFixture fixture;
        QPlainTextEdit *text = fixture.push({{}, QStringLiteral("用户协议"), 0, QStringLiteral("protocol_en.txt")})->mTextview();
        QVERIFY(text);
        // The bar keeps count though it is not drawn: its maximum tells how much text lies beyond
        // the window, its value how far the text has moved.
        QScrollBar *bar = text->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the agreement fits the window: nothing to scroll");
        QVERIFY(!bar->isVisible());
        QVERIFY(!text->horizontalScrollBar()->isVisible());
        // The viewport has the full width, so no room is kept free for the bar that is not drawn.
        QCOMPARE(text->viewport()->width(), text->width());

        QWidget *viewport = text->viewport();
        // The stroke starts three quarters down and goes up by half the height, so it stays
        // inside: in a viewport 400 high, from 300 to 100.
        const QPoint from(viewport->width() / 2, viewport->height() * 3 / 4);
        const QPoint by(0, -viewport->height() / 2);
        if (finger)
            WindowInput::swipe(viewport, from, by);
        else
            WindowInput::drag(viewport, from, by);
        const QScroller *scroller = QScroller::scroller(viewport);
        // Each poll moves the test clock on by 50 before it reads the state, so the glide after
        // the stroke ends here.
        QTRY_VERIFY((QZ_Timing::advance(50), scroller->state() == QScroller::Inactive));
        QVERIFY(bar->value() > 0);
    }

    void neitherAddressNorFileShowsABlankScreen()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({});
        QVERIFY(!screen->mWebview());
        QVERIFY(!screen->mTextview());
    }

    void closeButtonComesWithHistoryAndStays()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, QStringLiteral("公告"), 0, {}});
        page()->finishLoad(QStringLiteral("公告"));
        // A first load makes no history, so there is no button yet; the tapped link below brings
        // it.
        QVERIFY(!screen->mCloseBtn());

        QVERIFY(page()->tapLink(QUrl(kSecond)));
        page()->finishLoad(QStringLiteral("系统维护通知"));
        QVERIFY(screen->mCloseBtn());
        QVERIFY(screen->mCloseBtn()->isVisible());
        // It stands in the widened back item, flush with its right edge.
        QWidget *item = screen->leftBarItems().last();
        QCOMPARE(item->width(), QZ_BaseViewController::kBarButtonDefaultWidth + QZ_WebViewController::kCloseWidening);
        // The button is 44 wide and starts 44 before the item's right edge, so the widening leaves
        // the back button its own room on the left.
        QCOMPARE(screen->mCloseBtn()->geometry(), QRect(item->width() - 44, 0, 44, 44));

        // Back walks the history and keeps the button; at the start it leaves.
        screen->naviBackBtnAction();
        // The scripted view has already moved to the first address, but its load stays open until
        // the test finishes it.
        QCOMPARE(page()->url(), QUrl(kFirst));
        page()->finishLoad(QStringLiteral("公告"));
        QVERIFY(screen->mCloseBtn()->isVisible());
        QCOMPARE(fixture.navigation()->topViewController(), screen);
        screen->naviBackBtnAction();
        fixture.settle();
        QCOMPARE(fixture.navigation()->topViewController(), fixture.root());
    }

    void closeLeavesWhateverTheHistory()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, {}, 0, {}});
        page()->finishLoad();
        page()->tapLink(QUrl(kSecond));
        page()->finishLoad();
        // There is history to go back to here, where the back button would return to the first
        // page; close leaves the screen at once.
        screen->mCloseBtn()->click();
        fixture.settle();
        QCOMPARE(fixture.navigation()->topViewController(), fixture.root());
    }

    void titleFollowsThePageOnlyWhenNoneWasGiven_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("afterFirst");
        QTest::addColumn<QString>("afterSecond");
        QTest::newRow("none given") << "" << "First page" << "Second page";
        // The page titles differ from the given one, so a screen that followed the page would fail
        // here after the first load already.
        QTest::newRow("given") << "公告" << "公告" << "公告";
    }
    void titleFollowsThePageOnlyWhenNoneWasGiven()
    {
        QFETCH(QString, given);
        QFETCH(QString, afterFirst);
        QFETCH(QString, afterSecond);
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, given, 0, {}});
        page()->finishLoad(QStringLiteral("First page"));
        fixture.settle();
        QCOMPARE(screen->title(), afterFirst);
        page()->tapLink(QUrl(kSecond));
        page()->finishLoad(QStringLiteral("Second page"));
        fixture.settle();
        QCOMPARE(screen->title(), afterSecond);
    }

    void busyIndicatorPerLoadEndsAtSixtySeconds()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, {}, 0, {}});
        QCOMPARE(shownBusy(screen), 1);
        // A new load drops the previous indicator.
        page()->reload();
        fixture.settle();
        // The first load was never finished, so without the drop the count would be 2.
        QCOMPARE(shownBusy(screen), 1);
        page()->finishLoad();
        QCOMPARE(shownBusy(screen), 0);

        page()->reload(); // a load that never ends
        fixture.settle();
        // The two steps lie on either side of the limit: a second before it the indicator is still
        // shown, and once that second and the hiding animation have passed it is gone.
        QZ_Timing::advance(QZ_PageLoadIndicator::kTimeoutMsecs - 1000);
        QCOMPARE(shownBusy(screen), 1);
        QZ_Timing::advance(1000 + QZ_BusyIndicatorView::kAnimationMsecs);
        QCOMPARE(shownBusy(screen), 0);
    }

    void failedLoadHidesTheIndicatorSilently()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, {}, 0, {}});
        page()->failLoad();
        QCOMPARE(shownBusy(screen), 0);
        QVERIFY(QZTestWorld::notifier().shownOfKind(QStringLiteral("alert")).isEmpty());
    }

    void fullScreenHidesTheBarWhileShown()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, QStringLiteral("使用说明"), 1, {}});
        QVERIFY(fixture.navigation()->isNavigationBarHidden());
        // The screen is as high as the whole navigation view, so it has taken the bar's room and
        // not left a gap.
        QCOMPARE(screen->height(), fixture.navigation()->height());
        // The code EX goes with the given title. There is no "end" yet, because the screen is
        // still shown.
        QCOMPARE(QZ_AnalyticsService::shared().pageViews(), QStringList{QStringLiteral("begin EX")});

        // Another screen on top gets the bar back; coming back hides it again.
        fixture.navigation()->pushViewController(new QZ_BaseViewController);
        fixture.settle();
        QVERIFY(!fixture.navigation()->isNavigationBarHidden());
        fixture.navigation()->popViewController();
        fixture.settle();
        QVERIFY(fixture.navigation()->isNavigationBarHidden());
        // There is no history, so back leaves the screen, and the screen below must get its bar
        // back.
        screen->naviBackBtnAction();
        fixture.settle();
        QVERIFY(!fixture.navigation()->isNavigationBarHidden());
    }

    void otherShowTypesKeepTheBar_data()
    {
        QTest::addColumn<int>("showType");
        QTest::newRow("plain") << 0;
        // A value the screen does not know, above or below the known ones, behaves like 0 and adds
        // neither a button nor a mask.
        QTest::newRow("unknown value") << 7;
        QTest::newRow("negative value") << -1;
    }
    void otherShowTypesKeepTheBar()
    {
        QFETCH(int, showType);
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, {}, showType, {}});
        QVERIFY(!fixture.navigation()->isNavigationBarHidden());
        QVERIFY(screen->rightBarItems().isEmpty());
        QVERIFY(!screen->bottomMask());
    }

    void bottomMaskCoversTheLast73Points()
    {
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, QStringLiteral("点播电台"), 3, {}});
        page()->finishLoad();
        // The indicator must be out of the way, its animation included, or childAt could find it
        // instead of the mask or the page.
        QZ_Timing::advance(QZ_BusyIndicatorView::kAnimationMsecs);
        fixture.settle();
        QVERIFY(screen->bottomMask());
        QVERIFY(screen->bottomMask()->isVisible());
        QCOMPARE(screen->bottomMask()->geometry(), QRect(0, screen->height() - 73, screen->width(), 73));
        // With a mask 73 high, a point 10 above the bottom edge lies in it, and one 80 above lies
        // on the page again.
        QCOMPARE(screen->childAt(QPoint(10, screen->height() - 10)), screen->bottomMask());
        QCOMPARE(screen->childAt(QPoint(10, screen->height() - 80)), page()->widget());
    }

    void shareNeedsKeyAndPlatforms_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<int>("showType");
        QTest::addColumn<bool>("shares");
        QTest::newRow("key and share type") << "k" << 2 << true;
        QTest::newRow("no key") << "" << 2 << false;
        QTest::newRow("not the share type") << "k" << 0 << false;
    }
    void shareNeedsKeyAndPlatforms()
    {
        QFETCH(QString, appKey);
        QFETCH(int, showType);
        QFETCH(bool, shares);
        // Set on the shared configuration in each row, the empty key too, so that no key is
        // carried over from the row before.
        QZ_SystemConfig::shareSystemConfig()->setOtherSDKAppKey(QVariantMap{{"um_appkey", appKey}});
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, QStringLiteral("资讯详情"), showType, {}});
        page()->finishLoad(QStringLiteral("手表新功能"));
        // The button depends on the show type alone: in the row without a key it is there, but
        // pressing it shares nothing.
        QCOMPARE(screen->rightBarItems().size(), showType == 2 ? 1 : 0);
        // Called directly and not through the button, so the row without a button checks that the
        // action itself refuses as well.
        screen->shareAction();
        fixture.settle();
        const QList<QVariantMap> recorded = QZ_ShareService::shared()->shares();
        QCOMPARE(recorded.size(), shares ? 1 : 0);
        if (!shares)
            return;
        const QVariantMap share = recorded.first();
        QCOMPARE(share.value("appKey").toString(), appKey);
        // The shared text is the loaded page's title and not the title the screen was given, 资讯详情.
        QCOMPARE(share.value("text").toString(), QStringLiteral("手表新功能"));
        QCOMPARE(share.value("image").toString(), QStringLiteral("icon.png"));
        QCOMPARE(share.value("platforms").toStringList(), *QZ_CommonViewMethod::getSharePlatformArray());
        const QVariantMap content = share.value("content").toMap();
        QCOMPARE(content.value("title").toString(), QStringLiteral("露维塔"));
        QCOMPARE(content.value("wechatSessionUrl").toString(), kFirst);
        QCOMPARE(content.value("wechatTimelineTitle").toString(), QStringLiteral("手表新功能"));
        // This text carries the address within it: the application's name, the page's title and
        // the address, with a space between them.
        QCOMPARE(content.value("sinaText").toString(), QStringLiteral("露维塔 手表新功能 ") + kFirst);
        QCOMPARE(content.value("wechatMessageType").toInt(), 0);
    }

    // The alert names the page's host, so that a page cannot pass its words off as the application's.
    void scriptAlertIsANonBlockingAlertNamingThePage()
    {
        WebScreenFixture fixture;
        fixture.push({kFirst, {}, 0, {}});
        // An empty message raises no alert. It runs first, so the count of 1 further down belongs
        // to the second message alone.
        page()->runAlert(QString());
        QVERIFY(QZTestWorld::notifier().shownOfKind(QStringLiteral("alert")).isEmpty());
        page()->runAlert(QStringLiteral("你好"));
        const auto alerts = QZTestWorld::notifier().shownOfKind(QStringLiteral("alert"));
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, QStringLiteral("news.example"));
        QCOMPARE(alerts.first().text, QStringLiteral("你好"));
        QCOMPARE(alerts.first().buttons, QStringList{QStringLiteral("确定")});
    }

    void pageViewCodeByTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("views");
        QTest::newRow("announcements") << "公告" << QStringList{"begin N", "end N"};
        QTest::newRow("feedback") << "意见反馈" << QStringList{"begin FB", "end FB"};
        // A title without a code records nothing, neither on showing nor on leaving.
        QTest::newRow("other title") << "用户协议" << QStringList{};
    }
    void pageViewCodeByTitle()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, views);
        WebScreenFixture fixture;
        auto *screen = fixture.push({kFirst, title, 0, {}});
        // Leaving the screen adds the "end" entry, so the list is compared after settle, once the
        // screen has gone.
        screen->closeAction();
        fixture.settle();
        QCOMPARE(QZ_AnalyticsService::shared().pageViews(), views);
    }
};

QZ_TEST_REGISTER(TestWebViewController)
#include "tst_webviewcontroller.moc"
