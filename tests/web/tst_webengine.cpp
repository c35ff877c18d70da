/*
 * Drives the page screen on the real engine against a world that serves pages and records the
 * paths requested. Each test deploys that world first, because pushing the screen through the
 * WebScreenFixture already starts the load. The engine loads, runs scripts and reports back
 * asynchronously, so the tests wait on a title, a request or the busy indicator before they judge.
 * The recorded requests show what did or did not reach the host, which the screen alone cannot
 * tell.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_Localizable.h"
#include "QZ_Reachability.h"
#include "WebEngineWorld.h"
#include "WebScreenFixture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <memory>
#include <optional>

namespace {
// Searches the whole widget tree below the screen and asks the indicators for their state, as one
// that still exists may already be hidden.
bool busyShown(QWidget *screen)
{
    for (auto *hud : screen->findChildren<QZ_BusyIndicatorView *>())
        if (hud->isShown())
            return true;
    return false;
}

// Returns before the page has acted on the click, so callers wait for the next title. The id goes
// into the script as it is, so it must not contain a quote; an id the page lacks shows up as a
// timeout in the caller.
void clickInPage(QZ_WebViewController *screen, const QString &elementId)
{
    screen->mWebview()->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(elementId), {});
}
} // namespace

// The page screen on QtWebEngine against the simulator's news host.
class TestWebEngine : public QObject {
    Q_OBJECT
private:
    // Made anew by init and destroyed by cleanup, which Qt Test runs around each data row too, so
    // one row's requests are not counted in the next.
    std::unique_ptr<WebEngineWorld> mWorld;

private slots:
    void init()
    {
        QZTestWorld::reset();
        mWorld = std::make_unique<WebEngineWorld>();
    }
    void cleanup() { mWorld.reset(); }

    void deploymentCaLoadsAndTitleFollowsThePage()
    {
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        // The four values are the page's address, a given title, the show type and a bundled text
        // file. With no title given, the screen takes the page's own, which is what the waits
        // below rely on.
        auto *screen = fixture.push({mWorld->page(QStringLiteral("test/links.html")), {}, 0, {}});
        QVERIFY(screen->mWebview());
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("Links"), QZTest::kEventMsecs);
        QVERIFY(!screen->mCloseBtn());
        QVERIFY(mWorld->requests().contains(QStringLiteral("/news/test/links.html")));

        // After a link: the close button, and the back button walks the history before it leaves.
        clickInPage(screen, QStringLiteral("next"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("Second"), QZTest::kEventMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(screen->mCloseBtn() && screen->mCloseBtn()->isVisible(), QZTest::kEventMsecs);
        screen->naviBackBtnAction();
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("Links"), QZTest::kEventMsecs);
        QVERIFY(screen->mCloseBtn()->isVisible());
        // The title may be back before the history is. The second press leaves the screen only
        // when there is nothing to go back to, so the test waits for that first.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->mWebview()->canGoBack(), QZTest::kEventMsecs);
        screen->naviBackBtnAction();
        fixture.settle();
        QCOMPARE(fixture.navigation()->topViewController(), fixture.root());
    }

    void anotherCaFails()
    {
        const QString other = mWorld->otherCaFile();
        QVERIFY(!other.isEmpty());
        QVERIFY(mWorld->deploy(other));
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(QStringLiteral("test/links.html")), {}, 0, {}});
        // There is no title to wait for when the load fails, so the end of the busy indicator
        // marks the end of the attempt. Only after it does a missing request prove anything.
        QTRY_VERIFY_WITH_TIMEOUT(!busyShown(screen), QZTest::kEventMsecs);
        QVERIFY(!mWorld->requests().contains(QStringLiteral("/news/test/links.html")));
        QVERIFY(screen->title().isEmpty() || screen->title() != QStringLiteral("Links"));
    }

    void givenTitleStays()
    {
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(QStringLiteral("messageList.html")), QStringLiteral("公告"), 0, {}});
        QTRY_VERIFY_WITH_TIMEOUT(mWorld->requests().contains(QStringLiteral("/news/messageList.html")), QZTest::kEventMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(screen->mWebview()->title() == QStringLiteral("公告"), QZTest::kEventMsecs);
        // The list page's own title is the same as the given one, so up to here the screen's title
        // proves nothing. The linked page has another title, which tells the two apart.
        clickInPage(screen, QStringLiteral("first"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->mWebview()->title(), QStringLiteral("系统维护通知"), QZTest::kEventMsecs);
        QCOMPARE(screen->title(), QStringLiteral("公告"));
    }

    // The host writes some pages in English too: the page comes in the language the application
    // shows, the first load and the link's alike.
    void pagesComeInTheLanguageShown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("listTitle");
        QTest::addColumn<QString>("noticeTitle");
        QTest::newRow("Chinese") << "zh" << "公告" << "系统维护通知";
        QTest::newRow("English") << "en" << "Notices" << "Server maintenance";
    }
    void pagesComeInTheLanguageShown()
    {
        QFETCH(QString, language);
        QFETCH(QString, listTitle);
        QFETCH(QString, noticeTitle);
        QVERIFY(mWorld->deploy());
        QVERIFY(QZ_Localizable::useLanguage(language));
        // A failed QVERIFY or QCOMPARE returns from the function at once, so a guard puts the
        // language back; otherwise it would stay set for the tests that follow.
        const auto restore = qScopeGuard([] { QZ_Localizable::useLanguage(QStringLiteral("zh")); });
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(QStringLiteral("messageList.html")), QStringLiteral("公告"), 0, {}});
        // Reads the web view's title and not the screen's, which keeps the given title in both
        // languages.
        QTRY_COMPARE_WITH_TIMEOUT(screen->mWebview()->title(), listTitle, QZTest::kEventMsecs);
        clickInPage(screen, QStringLiteral("first"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->mWebview()->title(), noticeTitle, QZTest::kEventMsecs);
    }

    // The insurer's terms and notes too, the whole page: an English phone reads no Chinese on it.
    void insurersPagesComeInTheLanguageShown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        const QString terms = QStringLiteral("/insurance/terms.html");
        // The insurer's address names Chinese whatever the phone shows.
        const QString notes = QStringLiteral("/insurance/cautions.html?company=1&lang=zh");
        QTest::newRow("terms in Chinese") << "zh" << terms << "保险条款";
        QTest::newRow("terms in English") << "en" << terms << "Policy terms";
        QTest::newRow("notes in Chinese") << "zh" << notes << "参保须知";
        QTest::newRow("notes in English") << "en" << notes << "Notes for joining";
    }
    void insurersPagesComeInTheLanguageShown()
    {
        QFETCH(QString, language);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QVERIFY(mWorld->deploy());
        QVERIFY(QZ_Localizable::useLanguage(language));
        const auto restore = qScopeGuard([] { QZ_Localizable::useLanguage(QStringLiteral("zh")); });
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->webPage(path), {}, 0, {}});
        QTRY_COMPARE_WITH_TIMEOUT(screen->mWebview()->title(), title, QZTest::kEventMsecs);
        // The answer comes later through the callback. Shared ownership keeps the target alive if
        // the wait below fails and this function returns first, and the optional tells "no answer
        // yet" from an empty text.
        auto text = std::make_shared<std::optional<QString>>();
        screen->mWebview()->evaluateJavaScript(QStringLiteral("document.body.innerText"),
                                               [text](const QVariant &value) { *text = value.toString(); });
        QTRY_VERIFY_WITH_TIMEOUT(text->has_value(), QZTest::kEventMsecs);
        static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
        QVERIFY(!(*text)->isEmpty());
        // One Han character is enough for a match, so a single one left in the visible text fails
        // an English row.
        QCOMPARE((*text)->contains(chinese), language == QLatin1String("zh"));
    }

    // The probe pages report through their titles, so a row needs no more than the title that
    // stands for the wanted outcome; any other outcome ends in a timeout.
    void pageRestrictions_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("no script bridge") << "test/qt-probe.html" << "no-qt";
        QTest::newRow("file access refused") << "test/file-probe.html" << "file-refused";
        QTest::newRow("alert does not block") << "test/alert.html" << "after-alert";
    }
    void pageRestrictions()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(page), {}, 0, {}});
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), title, QZTest::kEventMsecs);
    }

    void positionIsNeverGiven()
    {
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(QStringLiteral("test/position.html")), {}, 0, {}});
        // The page asks as soon as it runs; the engine may answer "denied", or, under load, not
        // before the page's own timer gives up: either way no position may ever come.
        QTRY_VERIFY_WITH_TIMEOUT(screen->title() == QLatin1String("probing")
                                     || screen->title().startsWith(QLatin1String("position-")),
                                 QZTest::kEventMsecs);
        // A verdict may come or not: only a granted one fails.
        (void)QTest::qWaitFor([screen] { return screen->title().startsWith(QLatin1String("position-")); },
                              QZTest::kEventMsecs);
        // Also reached when the wait above ran out, with the title still "probing"; that passes,
        // as does a position refused.
        QVERIFY(screen->title() != QLatin1String("position-granted"));
    }

    void scriptAlertShowsOurAlert()
    {
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        const QString page = mWorld->page(QStringLiteral("test/alert.html"));
        auto *screen = fixture.push({page, {}, 0, {}});
        // Nobody presses a button in this test, so a title set after the alert shows that the
        // script went on without an answer.
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("after-alert"), QZTest::kEventMsecs);
        const auto alerts = QZTestWorld::notifier().shownOfKind(QStringLiteral("alert"));
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().text, QStringLiteral("来自页面的提示"));
        // Titled with the page's host: a page cannot pass its words off as the application's.
        QCOMPARE(alerts.first().title, QUrl(page).host());
    }

    void blankTargetLoadsInPlace()
    {
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(QStringLiteral("test/blank-target.html")), {}, 0, {}});
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("Blank target"), QZTest::kEventMsecs);
        // A user's tap (a script's click may not open windows at all).
        QWidget *input = screen->mWebview()->widget()->focusProxy();
        QVERIFY(input);
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("Second"), QZTest::kEventMsecs);
        // History to go back to shows that the link opened in this same view and not in another
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(screen->mWebview()->canGoBack(), QZTest::kEventMsecs);
    }

    void redirectToFileIsNotFollowed()
    {
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(QStringLiteral("test/file-redirect")), {}, 0, {}});
        // The recorded request shows that the host was asked for the redirect, and the hidden
        // indicator that the load has ended. The address is read after both, when the engine has
        // made up its mind.
        QTRY_VERIFY_WITH_TIMEOUT(mWorld->requests().contains(QStringLiteral("/news/test/file-redirect")), QZTest::kEventMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(!busyShown(screen), QZTest::kEventMsecs);
        QVERIFY(screen->mWebview()->url().scheme() != QLatin1String("file"));
    }

    void maskSwallowsClicksInTheBottomStrip()
    {
        QVERIFY(mWorld->deploy());
        WebScreenFixture fixture;
        auto *screen = fixture.push({mWorld->page(QStringLiteral("test/bottom-link.html")), {}, 3, {}});
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("Bottom link"), QZTest::kEventMsecs);
        // Lets the indicator's hiding animation run out, so that it no longer lies over the page
        // when childAt looks for the topmost widget.
        QZ_Timing::advance(QZ_BusyIndicatorView::kAnimationMsecs);
        fixture.settle();
        const QPoint inStrip(screen->width() / 2, screen->height() - 20);
        // Asks the screen which widget lies at that point, as a real click would find it. Sending
        // the click straight to the web view would go round the mask and test nothing.
        QWidget *target = screen->childAt(inStrip);
        QCOMPARE(target, screen->bottomMask());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(screen, inStrip));
        // The link under the strip would load "Second"; a later load shows the click went nowhere.
        screen->mWebview()->load(QUrl(mWorld->page(QStringLiteral("test/third.html"))));
        QTRY_COMPARE_WITH_TIMEOUT(screen->title(), QStringLiteral("Third"), QZTest::kEventMsecs);
        QVERIFY(!mWorld->requests().contains(QStringLiteral("/news/test/second.html")));
    }

    void networkOffSendsNoRequest()
    {
        QVERIFY(mWorld->deploy());
        QZ_Reachability::shared()->setForcedReachable(false);
        WebScreenFixture fixture;
        fixture.push({mWorld->page(QStringLiteral("test/links.html")), {}, 0, {}});
        // The override is shared by the whole process, so it is lifted before the checks, which
        // may leave the function early. The alert and the empty request list still hold because
        // the screen looked at the network during the push.
        QZ_Reachability::shared()->setForcedReachable(std::nullopt);
        QCOMPARE(QZTestWorld::notifier().shownOfKind(QStringLiteral("alert")).size(), 1);
        QVERIFY(mWorld->requests().isEmpty());
    }
};

QZ_TEST_REGISTER(TestWebEngine)
#include "tst_webengine.moc"
