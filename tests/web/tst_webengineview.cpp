/*
 * Tests the engine's web view without the page screen around it: which navigations it asks its
 * delegate about, and how wheel, touch and mouse input at the top of a page become pull distances.
 * LinksPage makes the view through the factory, loads a first page and attaches a
 * RecordingDelegate, whose counters and lists the tests read. Input goes to the view's focus
 * proxy, the widget that takes events for the page. Loads and scripts finish asynchronously, so
 * the tests wait for them before judging.
 */
#include "QZTest.h"
#include "WindowInput.h"
#include "QZTestWorld.h"
#include "QZ_Timing.h"
#include "QZ_WebViewFactory.h"
#include "WebEngineWorld.h"

#include <QScroller>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <QWidget>

namespace {
// Accepts any navigation and any certificate, so that what the tests see comes from the view and
// not from a delegate's refusal.
struct RecordingDelegate : QZ_WebViewDelegate {
    int finished = 0;
    int pulls = 0;
    // The largest distance reported since the delegate was made. A gesture's steps are added up,
    // so the maximum is the length of the longest gesture.
    qreal longestPull = 0;
    QList<QPair<QUrl, bool>> asked;
    void webViewDidStartLoad() override {}
    void webViewDidFinishLoad() override { ++finished; }
    void webViewDidFailLoad(const QString &) override {}
    void webViewRunJavaScriptAlert(const QString &, const QString &) override {}
    void webViewDidPullDown(qreal points) override
    {
        ++pulls;
        longestPull = qMax(longestPull, points);
    }
    bool webViewShouldStartLoad(const QUrl &url, bool linkTap) override
    {
        asked.append({url, linkTap});
        return true;
    }
    bool webViewShouldAcceptCertificate(const QList<QByteArray> &, const QString &) override { return true; }
};

// The script's result, once the page has run it.
QVariant evaluate(QZ_WebView *view, const char *script)
{
    // Owned by the callback as well, so an answer that comes after the wait has run out still has
    // somewhere to go.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->evaluateJavaScript(QString::fromLatin1(script), [result](const QVariant &value) { *result = value; });
    QTest::qWaitFor([result] { return result->has_value(); }, QZTest::kEventMsecs);
    // Without an answer in time this is an invalid QVariant, which toBool reads as false and toInt
    // as 0.
    return result->value_or(QVariant());
}

// Sends one event with neither pixel delta nor scroll phase, as a plain mouse wheel does. Qt
// counts in eighths of a degree, so 120 is one notch of 15 degrees; a positive value scrolls
// towards the top.
void wheel(QWidget *input, int deltaY)
{
    const QPointF at(50, 50);
    QWheelEvent event(at, input->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(input, &event);
}

// The engine's view on the simulator's page of links, loaded once, its delegate recording.
struct LinksPage {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // view goes while its delegate and the world it loads from still exist.
    WebEngineWorld world;
    RecordingDelegate delegate;
    std::unique_ptr<QZ_WebView> view;

    bool open()
    {
        QZTestWorld::reset();
        view = world.deploy() ? QZ_WebViewFactory::create() : nullptr;
        if (!view)
            return false;
        // Set before the load, so that the question about the very first navigation is recorded
        // too.
        view->setDelegate(&delegate);
        view->widget()->resize(375, 600);
        view->widget()->show();
        view->load(QUrl(world.page(QStringLiteral("test/links.html"))));
        return QTest::qWaitFor([this] { return delegate.finished == 1; }, QZTest::kEventMsecs);
    }
    ~LinksPage()
    {
        // The view is null when open failed. Otherwise the delegate is detached first, so that
        // nothing is reported to it while the view is being destroyed.
        if (view)
            view->setDelegate(nullptr);
    }
};
} // namespace

// The engine's web view on its own: the navigation filter and the pull past the top.
class TestWebEngineView : public QObject {
    Q_OBJECT
private slots:
    void filterAndPull()
    {
        LinksPage page;
        QVERIFY(page.open());
        QZ_WebView *view = page.view.get();
        RecordingDelegate &delegate = page.delegate;
        // The load asked for by the program passes the filter as well, once, and is not marked as
        // a link tap.
        QCOMPARE(delegate.asked.size(), 1);
        QVERIFY(!delegate.asked.first().second);

        QWidget *input = view->widget()->focusProxy();
        QVERIFY(input);
        wheel(input, -120); // scrolling on: no pull
        wheel(input, 120);
        QTRY_COMPARE_WITH_TIMEOUT(delegate.pulls, 1, QZTest::kEventMsecs);

        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.finished, 2, QZTest::kEventMsecs);
        QCOMPARE(delegate.asked.size(), 2);
        QVERIFY(delegate.asked.last().second);
        QCOMPARE(view->title(), QStringLiteral("Second"));
    }

    // A pull adds up the steps of one gesture at the top of the page, as far as a finger or the
    // wheel went.
    void aPullAddsUpOneGesture_data()
    {
        // Chooses the input: "notches" and "slow notches" end in their count, and the other words
        // name a single gesture.
        QTest::addColumn<QString>("hand");
        QTest::addColumn<qreal>("longest"); // points
        QTest::newRow("one wheel notch") << "notches 1" << 40.0;
        QTest::newRow("three notches in a turn") << "notches 3" << 120.0;
        // Too far apart to be one gesture: three separate pulls of 40, so the longest stays 40 and
        // not 120.
        QTest::newRow("three notches a second apart") << "slow notches 3" << 40.0;
        QTest::newRow("touchpad steps of one gesture") << "touchpad" << 120.0;
        QTest::newRow("touchpad momentum is no hand") << "momentum" << 60.0;
        QTest::newRow("finger drag down") << "finger" << 150.0;
    }
    void aPullAddsUpOneGesture()
    {
        QFETCH(QString, hand);
        QFETCH(qreal, longest);
        LinksPage page;
        QVERIFY(page.open());
        QZ_WebView *view = page.view.get();
        RecordingDelegate &delegate = page.delegate;
        QTRY_VERIFY_WITH_TIMEOUT(view->widget()->focusProxy(), QZTest::kEventMsecs);
        QWidget *input = view->widget()->focusProxy();
        const QPoint notch(0, 120);
        if (hand.startsWith("notches") || hand.startsWith("slow")) {
            const int count = hand.right(1).toInt();
            // The time stamps are made up, so nothing has to wait: 10000, 10050 and 10100 make one
            // turn, 10000, 11000 and 12000 three.
            const quint64 gap = hand.startsWith("slow") ? 1000 : 50;
            for (int i = 0; i < count; ++i)
                WindowInput::wheel(input, notch, {}, Qt::NoScrollPhase, 10000 + i * gap);
        } else if (hand == "touchpad" || hand == "momentum") {
            WindowInput::wheel(input, {}, {}, Qt::ScrollBegin, 10000);
            // Four steps of 30 pixels give 120. In the momentum row steps 2 and 3 come after the
            // fingers have left and do not count, which leaves 60. The angle of 24 would give just
            // 8 points a step at 40 a notch, so it is the pixel delta that is measured.
            for (int i = 0; i < 4; ++i)
                WindowInput::wheel(input, QPoint(0, 24), QPoint(0, 30),
                                   hand == "momentum" && i >= 2 ? Qt::ScrollMomentum : Qt::ScrollUpdate, 10010 + i);
            WindowInput::wheel(input, {}, {}, Qt::ScrollEnd, 10020);
        } else {
            WindowInput::swipe(input, QPoint(100, 100), QPoint(0, 150), 5);
        }
        QCOMPARE(delegate.longestPull, longest);
    }

    // A mouse drag moves the page as a finger does: up the page it scrolls at least as far as it
    // went, down at the top it pulls about as far as it went past the top (enough for a reload);
    // neither selects text.
    void aMouseDragScrollsAndPullsWithoutSelecting_data()
    {
        QTest::addColumn<int>("by"); // the drag's vertical distance
        QTest::addColumn<int>("steps");
        QTest::newRow("a flick up the page") << -200 << 2;
        QTest::newRow("a held stroke up the page") << -200 << 20;
        QTest::newRow("a flick down at the top") << 160 << 2;
        QTest::newRow("a held stroke down at the top") << 160 << 20;
    }
    void aMouseDragScrollsAndPullsWithoutSelecting()
    {
        QFETCH(int, by);
        QFETCH(int, steps);
        LinksPage page;
        QVERIFY(page.open());
        QZ_WebView *view = page.view.get();
        QString html = QStringLiteral("<html><body style='font-size: 20px'>");
        for (int i = 0; i < 150; ++i)
            html += QStringLiteral("<p>Paragraph %1 of a page longer than its view.</p>").arg(i);
        view->loadHtml(html + QStringLiteral("</body></html>"), QUrl(QStringLiteral("https://127.0.0.1/")));
        // The page of links was the first finished load, so this text is the second.
        QTRY_COMPARE_WITH_TIMEOUT(page.delegate.finished, 2, QZTest::kEventMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(view->widget()->focusProxy(), QZTest::kEventMsecs);
        QWidget *input = view->widget()->focusProxy();
        // A person drags a page once it is drawn, and its height known.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, "document.documentElement.scrollHeight > window.innerHeight + 400").toBool(),
                                 QZTest::kEventMsecs);

        WindowInput::drag(input, QPoint(100, 300), QPoint(0, by), steps);
        const QScroller *scroller = QScroller::scroller(view->widget());
        // The comma expression moves the test clock on by 20 at each poll before it reads the
        // state, so that a glide after the drag has come to rest before positions are checked.
        QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), scroller->state() == QScroller::Inactive), QZTest::kEventMsecs);
        if (by < 0) {
            // The first few points of a drag only tell it from a tap.
            QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, "window.scrollY").toInt() >= -by - 30, QZTest::kEventMsecs);
            QCOMPARE(page.delegate.pulls, 0);
        } else {
            // For a drag of 160 the pull must lie above 100 and may not exceed 160: some of the
            // way may be lost at the start, none may be added.
            QVERIFY2(page.delegate.longestPull > 100 && page.delegate.longestPull <= by,
                     qPrintable(QString::number(page.delegate.longestPull)));
            QCOMPARE(evaluate(view, "window.scrollY").toInt(), 0);
        }
        QCOMPARE(evaluate(view, "window.getSelection().toString()").toString(), QString());
    }
};

QZ_TEST_REGISTER(TestWebEngineView)
#include "tst_webengineview.moc"
