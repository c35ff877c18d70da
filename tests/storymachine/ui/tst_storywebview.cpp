// The story module's page component and page screens on a scripted page view: the waiting view,
// the failure alerts by code, the bridge's forwarding rules, and what the screens carry besides.

#include "QZTest.h"

#include "BTActionSheetView.h"
#include "BTHelper.h"
#include "BTJavascriptViewController.h"
#include "BTMachineWebviewController.h"
#include "BTPopupDialog.h"
#include "QZTestWorld.h"
#include "QZ_AlertQueue.h"
#include "QZ_BoundedWebView.h"
#include "QZ_ApplicationState.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_ScriptedWebView.h"
#include "QZ_Timing.h"
#include "QZ_UrlOpener.h"
#include "WindowInput.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// A web address, so the screens agree to load it; its host, "shop.test", is also the title that
// scriptAlertNamesThePage expects on a page's alert.
const QString kPage = QStringLiteral("https://shop.test/vaz.html");

// A page screen that records the calls its own bridge operations get.
class RecordingWebScreen : public BTWebViewController {
    Q_OBJECT
public:
    // Borrowed from the test and dereferenced without a check, so it has to be set before the page
    // makes its first bridge call. Sharing one list with the conduit is what makes the order
    // between the two receivers visible.
    QStringList *calls = nullptr;
    // The word "screen" marks the receiver, the second word the operation: data "d" is written as
    // "screen json d". Both CallNativeAPI and copyWeiChatNumber are expected to end up here.
    std::optional<bool> javascriptBridgeDidCallBackWithJson(const QVariant &data) override
    {
        *calls << QStringLiteral("screen json %1").arg(data.toString());
        return true;
    }
    std::optional<bool> javascriptBridgeDidCallBackForStatics(const QVariant &data) override
    {
        *calls << QStringLiteral("screen statics %1").arg(data.toString());
        return true;
    }
    // The Response is left unnamed and unused, so this recorder sends nothing back to the page.
    std::optional<bool> voviveviJavascriptBridgeDidCallBack(const QVariant &data, Response) override
    {
        *calls << QStringLiteral("screen vovivevi %1").arg(data.toString());
        return true;
    }
};

// Stands in for a delegate that is a different object from the screen. Each operation writes its
// entry before returning, so a refusal leaves a trace too, and the test can tell "asked and said
// no" from "not asked".
struct RecordingConduit : HybridConduitDelegate {
    QStringList *calls = nullptr;
    // Shared by the three operations; a bridgeForwarding row sets it to false to play the
    // delegate's NO.
    bool answer = true;
    std::optional<bool> javascriptBridgeDidCallBackWithJson(const QVariant &data) override
    {
        *calls << QStringLiteral("delegate json %1").arg(data.toString());
        return answer;
    }
    std::optional<bool> javascriptBridgeDidCallBackForStatics(const QVariant &data) override
    {
        *calls << QStringLiteral("delegate statics %1").arg(data.toString());
        return answer;
    }
    std::optional<bool> voviveviJavascriptBridgeDidCallBack(const QVariant &data, Response) override
    {
        *calls << QStringLiteral("delegate vovivevi %1").arg(data.toString());
        return answer;
    }
};

// Collects the texts a user could read at this moment, searching nested children as well. Hidden
// and empty labels are left out, so a caller can compare the whole list and thereby also prove
// that no further text is on show.
QStringList labelTexts(QWidget *widget)
{
    QStringList found;
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            found << label->text();
    return found;
}
} // namespace

// Each test function gets a fresh window and navigation from init() and loses them in cleanup(). A
// typical test pushes a screen, gives it an address, plays the page's part through page(), and
// moves the clock with QZ_Timing::advance() instead of really waiting.
class TestStoryWebView : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> mWindow;
    // Owned by mWindow, since adding it to the window's layout makes it a child; it dies with the
    // window and must not be deleted separately.
    QZ_NavigationController *mNavigation = nullptr;

    // Finds dialogs by object name anywhere under the test window. Hidden ones are skipped, so a
    // dialog that is closed but not yet deleted does not count as shown.
    QList<BTPopupDialog *> dialogs(const QString &name) const
    {
        QList<BTPopupDialog *> shown;
        for (BTPopupDialog *dialog : mWindow->findChildren<BTPopupDialog *>(name))
            if (dialog->isVisible())
                shown << dialog;
        return shown;
    }

    // Returns the screen with its own type, so that a test can create, push and keep it in one
    // line. Advancing by 0 lets work that is already due run without moving the clock, so timeouts
    // measured afterwards start from a known point.
    template <typename Screen>
    Screen *push(Screen *screen)
    {
        mNavigation->pushViewController(screen);
        QZ_Timing::advance(0);
        return screen;
    }

    // Asks for the latest scripted view on every call, so the result changes once another one is
    // made. A test that must stay with one page keeps the pointer, as bridgeFollowsAppearance
    // does.
    static QZ_ScriptedWebView *page() { return QZ_ScriptedWebView::last(); }

private slots:
    void init()
    {
        QZTestWorld::reset();
        // Has to come before a screen is created, because the page components must get scripted
        // views for page() to have anything to return.
        QZ_ScriptedWebView::installAsMaker();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        auto *layout = new QVBoxLayout(mWindow.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The plain root controller gives pushed screens something to lie on.
        mNavigation = new QZ_NavigationController(new QZ_BaseViewController);
        layout->addWidget(mNavigation);
        BTHelper::getInstance()->setSelectedNav(mNavigation);
        mWindow->show();
        // Qt Test skips the test function when init() fails, so a window that is not exposed in
        // time is reported here and not as a string of missing dialogs.
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), QZTest::kEventMsecs));
    }
    void cleanup()
    {
        // The key window is a bare pointer to mWindow, so it is taken back before the window is
        // destroyed.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        // Objects given to deleteLater() normally wait for the event loop. Flushing them here
        // keeps one test's leftovers from being destroyed in the middle of the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Only "cannot show" and the two unreachable codes alert, each with its own text.
    void failureAlertsByCode_data()
    {
        QTest::addColumn<int>("code");
        // An empty message means that no alert is expected for the code.
        QTest::addColumn<QString>("message");
        QTest::newRow("cannot show the address") << 101 << "打不开该网页,因为它无法连接到服务器。";
        QTest::newRow("not connected") << -1009 << "打不开该网页,因为它尚未接入互联网。";
        QTest::newRow("host refuses or is unreachable") << -1004 << "打不开该网页,因为它尚未接入互联网。";
        QTest::newRow("name not resolved") << -1003 << "";
        QTest::newRow("cancelled") << -999 << "";
        QTest::newRow("timed out") << -1001 << "";
        QTest::newRow("unknown") << -1 << "";
    }
    void failureAlertsByCode()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        page()->failLoad(QStringLiteral("failed"), code);
        // Half a second of test time lets the dialog come up; for the silent codes it gives an
        // unwanted one the chance to appear and be caught.
        QZ_Timing::advance(500);
        const auto shown = dialogs(QStringLiteral("BTWebFailureDialog"));
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
            // The component's own flag is checked as well, since a flag left on without a dialog
            // would not show in the dialog count.
            QVERIFY(!screen->theWebView()->isShowingAlert());
            return;
        }
        QCOMPARE(shown.size(), 1);
        // Comparing the full list fixes title first, message second, and nothing else readable in
        // a label. The button's text is no label and is checked on its own.
        QCOMPARE(labelTexts(shown.first()), (QStringList{QStringLiteral("无法打开网页"), message}));
        QCOMPARE(shown.first()->buttons().first()->text(), QStringLiteral("确定"));
    }

    // One alert at a time: the next failure alerts only after "确定".
    void oneFailureAlertUntilConfirmed()
    {
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        page()->failLoad(QStringLiteral("failed"), -1004);
        // Arrives with no time in between and with a code that would alert by itself, so a count
        // of one can't be put down to the code being a silent one.
        page()->failLoad(QStringLiteral("failed"), 101);
        QZ_Timing::advance(500);
        QCOMPARE(dialogs(QStringLiteral("BTWebFailureDialog")).size(), 1);
        WindowInput::tap(dialogs(QStringLiteral("BTWebFailureDialog")).first()->buttons().first());
        // Gives the dialog time to close, then clears deferred deletions. The empty list that
        // follows also shows that the second failure was dropped and not kept for later.
        QZ_Timing::advance(1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialogs(QStringLiteral("BTWebFailureDialog")).isEmpty());
        page()->failLoad(QStringLiteral("failed"), -1009);
        QZ_Timing::advance(500);
        QCOMPARE(dialogs(QStringLiteral("BTWebFailureDialog")).size(), 1);
    }

    // The waiting view lives from a load's start to its end; leaving the application keeps it
    // while a page loads and removes one left over after the load.
    void waitingViewAndLeavingTheApplication()
    {
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        BTWebView *component = screen->theWebView();
        QVERIFY(component->loadingView() && component->loadingView()->isVisible());
        // The load is still running here, so going to the background must leave the waiting view
        // alone.
        QZ_ApplicationState::shared()->setForcedBackground(true);
        QVERIFY(component->loadingView());
        QZ_ApplicationState::shared()->setForcedBackground(false);
        page()->finishLoad(QStringLiteral("vaz"));
        QVERIFY(!component->loadingView());
        // The end of a load also tells the page so by script; this must be the latest script the
        // page was given.
        QCOMPARE(page()->scripts().last(), QStringLiteral("iosRerozoduFinish()"));
        QVERIFY(component->isForward());

        // Brings up a waiting view with no load behind it, which is the leftover case: the same
        // step to the background must now remove it.
        component->showWaiting();
        QVERIFY(component->loadingView());
        QZ_ApplicationState::shared()->setForcedBackground(true);
        QVERIFY(!component->loadingView());
    }

    // A page that never answers is given up after a minute: the waiting view goes and the load
    // is stopped; a page that answers in time keeps its waiting view to the end.
    void aSilentPageIsGivenUpAfterAMinute()
    {
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        BTWebView *component = screen->theWebView();
        QVERIFY(component->loadingView() && component->loadingView()->isVisible());
        // Stops one millisecond short of the limit, where nothing may have changed; the single
        // millisecond after it reaches the limit exactly. This works because the clock has not
        // moved since the load began.
        QZ_Timing::advance(QZ_BoundedWebView::kLoadTimeoutMsecs - 1);
        QVERIFY(component->loadingView());
        QCOMPARE(page()->stops(), 0);
        QZ_Timing::advance(1);
        QVERIFY(!component->loadingView());
        QCOMPARE(page()->stops(), 1);
        // Giving up is silent: the load ends without the failure dialog.
        QVERIFY(dialogs(QStringLiteral("BTWebFailureDialog")).isEmpty());

        // A second load gets its own waiting view and its own limit. It ends after 30 seconds,
        // then a whole further limit passes; the count of stops staying at 1 shows that a finished
        // load is no longer timed.
        page()->reload();
        QVERIFY(component->loadingView());
        QZ_Timing::advance(30000);
        page()->finishLoad(QStringLiteral("vaz"));
        QZ_Timing::advance(QZ_BoundedWebView::kLoadTimeoutMsecs);
        QCOMPARE(page()->stops(), 1);
    }

    // The page's handler calls follow the forwarding rules: the delegate's first, its NO stops
    // the first two; "copyWeiChatNumber" skips a delegate that is the screen itself.
    void bridgeForwarding_data()
    {
        QTest::addColumn<QString>("handler");
        // Has no effect in rows where the screen is the delegate, because the conduit is not
        // attached there.
        QTest::addColumn<bool>("delegateAnswer");
        QTest::addColumn<bool>("screenIsDelegate");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("native, delegate yes") << "CallNativeAPI" << true << false
                                              << QStringList{"delegate json d", "screen json d"};
        QTest::newRow("native, delegate no stops") << "CallNativeAPI" << false << false << QStringList{"delegate json d"};
        QTest::newRow("statics, delegate yes") << "CallStaticsAPI" << true << false
                                               << QStringList{"delegate statics d", "screen statics d"};
        QTest::newRow("statics, delegate no stops") << "CallStaticsAPI" << false << false
                                                    << QStringList{"delegate statics d"};
        // Reaches the same json operations as CallNativeAPI, but the delegate's NO does not hold
        // the call back from the screen.
        QTest::newRow("wechat, delegate no goes on") << "copyWeiChatNumber" << false << false
                                                     << QStringList{"delegate json d", "screen json d"};
        QTest::newRow("wechat, screen as delegate once") << "copyWeiChatNumber" << true << true
                                                         << QStringList{"screen json d"};
        // The screen is asked first as delegate, answers true, and is then asked again as the
        // screen, hence two equal entries. The copyWeiChatNumber row above gives one, as that
        // handler leaves out the delegate's turn.
        QTest::newRow("native, screen as delegate twice") << "CallNativeAPI" << true << true
                                                          << QStringList{"screen json d", "screen json d"};
        QTest::newRow("vovivevi, delegate no goes on") << "VoviveviAPI" << false << false
                                                       << QStringList{"delegate vovivevi d", "screen vovivevi d"};
        // The page view still accepts the call, as the test requires callNative() to return true,
        // yet neither receiver hears of it.
        QTest::newRow("unknown name") << "NoSuchHandler" << true << false << QStringList{};
    }
    void bridgeForwarding()
    {
        QFETCH(QString, handler);
        QFETCH(bool, delegateAnswer);
        QFETCH(bool, screenIsDelegate);
        QFETCH(QStringList, calls);
        // One list for both recorders, so the comparison covers the order of the calls as well as
        // their number.
        QStringList heard;
        RecordingConduit conduit;
        conduit.calls = &heard;
        conduit.answer = delegateAnswer;
        auto *screen = new RecordingWebScreen;
        // Set before the address is given, so that the list is in place by the time a page exists.
        screen->calls = &heard;
        screen->initWithUrl(kPage);
        push(screen);
        // Left alone, the screen acts as its own delegate, which is what the two "screen as
        // delegate" rows rely on.
        if (!screenIsDelegate)
            screen->setJavascriptBridgeDelegate(&conduit);
        QVERIFY(page()->callNative(handler, QStringLiteral("d")));
        QCOMPARE(heard, calls);
        // The conduit lives on this function's stack while the screen stays until cleanup(), so
        // the pointer is withdrawn first.
        screen->setJavascriptBridgeDelegate(nullptr);
    }

    // The bridge lives while the screen shows: dropped under another screen, made again on the
    // way back, and each time it is made the page hears "init_finished".
    void bridgeFollowsAppearance()
    {
        auto *screen = new BTMachineWebviewController;
        screen->initWithUrlAndColor(kPage, QColor());
        QZ_ScriptedWebView *view = page();
        const QPair<QString, QVariant> greeting{QStringLiteral("VoviveviAPI"),
                                                QVariantMap{{QStringLiteral("command"), QStringLiteral("init_finished")}}};
        // The greeting is already there before the screen is pushed: giving the address makes the
        // bridge. The push that follows must not make a second one, so the count stays at 1.
        QCOMPARE(view->pageCalls(), (QList<QPair<QString, QVariant>>{greeting}));
        QVERIFY(view->bridgeOffered());
        push(screen);
        QCOMPARE(view->pageCalls().size(), 1);
        // Ends the first load, so that a waiting view seen further down could only come from the
        // tapped link.
        view->finishLoad();
        QVERIFY(!screen->theWebView()->loadingView());

        push(new QZ_BaseViewController);
        QVERIFY(!view->bridgeHeard());
        QVERIFY(!view->callNative(QStringLiteral("CallNativeAPI"), 1));
        // Without the bridge the page view tells nobody: no waiting view for a load meanwhile.
        view->tapLink(QUrl(QStringLiteral("https://shop.test/next.html")));
        QVERIFY(!screen->theWebView()->loadingView());

        // Uncovering the screen makes the bridge anew, and the same page view is greeted a second
        // time, two greetings in all.
        mNavigation->popViewController();
        QZ_Timing::advance(0);
        QVERIFY(view->bridgeHeard());
        QCOMPARE(view->pageCalls(), (QList<QPair<QString, QVariant>>{greeting, greeting}));
    }

    // The module's screens answer the page's calls with nothing.
    void javascriptScreenAnswersNothing()
    {
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        int answers = 0;
        // callNative() returning true shows that each name has a handler, so a count of zero
        // answers means silence and not an unregistered name.
        for (const QString &name : BTWebViewController::kHandlerNames)
            QVERIFY(page()->callNative(name, QVariantMap{{"a", 1}}, [&answers](const QVariant &) { ++answers; }));
        QCOMPARE(answers, 0);
        // None of the calls may have moved to another screen either.
        QCOMPARE(mNavigation->topViewController(), screen);
    }

    // A money page hands every navigation after its first load to the system's browser; blank
    // pages are refused.
    void navigationFilter()
    {
        QList<QUrl> opened;
        QZ_UrlOpener::setHandler([&opened](const QUrl &url) {
            opened << url;
            // Returning true reports the address as opened, while the list keeps it for the
            // comparison below.
            return true;
        });
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        BTWebView *component = screen->theWebView();
        QVERIFY(!component->webViewShouldStartLoad(QUrl(QStringLiteral("about:blank")), false));
        component->setIsMoneyWeb(true);
        QVERIFY(page()->tapLink(QUrl(QStringLiteral("https://shop.test/pay.html"))));
        page()->finishLoad();
        QVERIFY(!page()->tapLink(QUrl(QStringLiteral("https://pay.test/"))));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://pay.test/"))});
    }

    // The markup row must come out character for character; the empty row expects no alert at all.
    void scriptAlertNamesThePage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("message") << "来自页面";
        QTest::newRow("markup") << "<img src=\"/local/file.png\">";
        QTest::newRow("empty") << "";
    }
    // Titled with the page's host, so that a page cannot pass its words off as the application's;
    // the words are passed on as they are, markup included.
    void scriptAlertNamesThePage()
    {
        QFETCH(QString, message);
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        page()->runAlert(message);
        // Script alerts are looked up at the notifier, not through dialogs(), since they do not
        // use the failure dialog.
        const auto shown = QZTestWorld::notifier().shownOfKind(QStringLiteral("alert"));
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(shown.first().title, QUrl(kPage).host());
            QCOMPARE(shown.first().text, message);
            QCOMPARE(shown.first().buttons, QStringList{QStringLiteral("确定")});
        }
    }

    // A page that alerts in a loop gets one alert on show and the notifier's bound of waiting ones,
    // each one past it dropped with a line in the log, not a dialog each.
    void aFloodOfScriptAlertsWaitsWithinTheBound()
    {
        constexpr int kAlerts = 100;
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(kPage, QColor());
        // Of the 100 alerts one is on show and kPlainAlertBound wait, so the remaining 99 less the
        // bound are dropped. Each ignoreMessage() covers one warning and must be registered
        // beforehand; Qt Test fails the function if an expected one does not come, so the number
        // of log lines is checked exactly.
        for (int i = 0; i < kAlerts - 1 - QZ_AlertQueue::kPlainAlertBound; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^alert dropped")));
        for (int i = 0; i < kAlerts; ++i)
            page()->runAlert(QStringLiteral("alert %1").arg(i));
        const QZ_AlertQueue &alerts = QZTestWorld::notifier().alerts();
        QVERIFY(alerts.current());
        QCOMPARE(alerts.current()->message, QStringLiteral("alert 0"));
        QCOMPARE(alerts.waiting().size(), QZ_AlertQueue::kPlainAlertBound);
        // The newest, "alert 99", is still waiting although the queue filled up long before, so
        // the dropped ones are among those between it and "alert 0".
        QCOMPARE(alerts.waiting().last().message, QStringLiteral("alert %1").arg(kAlerts - 1));
        QZ_Timing::advance(500);
        // Searches without a name and without dialogs(), so hidden popups would count as well.
        QVERIFY(mWindow->findChildren<BTPopupDialog *>().isEmpty());
    }

    // An address that is not the web's is not loaded.
    void onlyWebAddressesLoad_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << kPage << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebAddressesLoad()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        auto *screen = push(new BTMachineWebviewController);
        screen->initWithUrlAndColor(address, QColor());
        // The view's record of loads is what counts: a refused address must leave it empty, not
        // start a load that fails later.
        QCOMPARE(page()->loads().size(), loads ? 1 : 0);
    }

    void composerResults_data()
    {
        // The enum travels as an int, which a test data column takes without further registration,
        // and is cast back in the test.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("title");
        QTest::newRow("sent") << int(BTJavascriptViewController::MessageComposeResult::Sent) << "短信发送成功！";
        QTest::newRow("failed") << int(BTJavascriptViewController::MessageComposeResult::Failed) << "短信发送失败，请稍后重试！";
        QTest::newRow("cancelled") << int(BTJavascriptViewController::MessageComposeResult::Cancelled) << "";
    }
    void composerResults()
    {
        QFETCH(int, result);
        QFETCH(QString, title);
        auto *screen = push(new BTJavascriptViewController);
        // Hands the result straight to the screen's callback, so no composer has to be opened.
        // Cancelling is the user's own choice and must bring up no notice.
        screen->messageComposeViewControllerDidFinishWithResult(BTJavascriptViewController::MessageComposeResult(result));
        QZ_Timing::advance(500);
        const auto shown = dialogs(QStringLiteral("BTMessageNotice"));
        QCOMPARE(shown.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty())
            QCOMPARE(labelTexts(shown.first()), QStringList{title});
    }

    void textMessageNamesTheMissingComposer()
    {
        auto *screen = push(new BTJavascriptViewController);
        screen->shareApplicationToSMSWithContent(QStringLiteral("hello"));
        QZ_Timing::advance(500);
        const auto shown = dialogs(QStringLiteral("BTMessageNotice"));
        QCOMPARE(shown.size(), 1);
        // The notice is the single readable label, so the text meant for the message, "hello",
        // must not appear in it.
        QCOMPARE(labelTexts(shown.first()), QStringList{QStringLiteral("本机没有短信编辑器,无法在程序内发送短信")});
        QCOMPARE(shown.first()->buttons().first()->text(), QStringLiteral("我知道了"));
    }

    // Fixes the shape at exactly 15 digits or capital letters. The two numbers are made directly
    // one after the other and must still differ.
    void tradeNumbers()
    {
        const QString first = BTJavascriptViewController::generateTradeNO();
        const QString second = BTJavascriptViewController::generateTradeNO();
        static const QRegularExpression shape(QStringLiteral("^[0-9A-Z]{15}$"));
        QVERIFY(shape.match(first).hasMatch());
        QVERIFY(shape.match(second).hasMatch());
        QVERIFY(first != second);
    }
};

QZ_TEST_REGISTER(TestStoryWebView)
#include "tst_storywebview.moc"
