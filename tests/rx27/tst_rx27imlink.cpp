/*
 * Tests the link object that runs video calls by playing the cloud's side of each call. A test
 * places a call or lets the scripted cloud ring, sends events such as accepted or ended, and calls
 * settle() so that they take effect. The outcome is read from the call screen, the alerts, the
 * cloud's recorded commands and the results that reached the simulated service. The link and these
 * recorders are shared, so init() clears the cloud's and the service's records after start-up.
 */
#include "CallViewController.h"
#include "QZLib.h"
#include "QZTest.h"
#include "QZ_ApplicationState.h"
#include "QZ_HxCallFamily.h"
#include "QZ_HxGlobal.h"
#include "QZ_ScreenAwake.h"
#include "QZ_RX27Request.h"
#include "QZ_RX27Screens.h"
#include "RX27PhoneWindow.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>

namespace {
// An IM account is the device's IMEI with rx in front; reports to the service carry the IMEI
// alone, hence 868000000000017 in the results expected below.
const QString kLeLe = QStringLiteral("rx868000000000017");
const QString kDuoDuo = QStringLiteral("rx868000000000025");
} // namespace

// The IM link's call logic over the scripted cloud: placed and received calls, how each ends, what
// is shown and what is reported (operation 31, to the simulated service), logins and refusals.
class TstRX27ImLink : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;

    QZ_RecordingImCloud &cloud() { return QZTestWorld::imCloud(); }
    QZ_HxGlobal *link() { return QZ_HxGlobal::shareInstance(); }
    QZ_RX27GlobalData *family() { return QZ_RX27GlobalData::shareRX27Data(); }

    // Handles what is pending, runs what is due at the present test time, then handles what that
    // set off. The test time does not move, so settling often brings a call no nearer to its
    // no-answer limit.
    static void settle()
    {
        RX27PhoneWindow::settle();
        QZ_Timing::advance(0);
        RX27PhoneWindow::settle();
    }

    // Waits for the report in flight; false when none was sent.
    bool waitForReport()
    {
        // A report in flight is a request object parented to the family data. This has to run
        // after the settle() that ends the call and before anything else lets the request finish.
        auto *job = family()->findChild<QZ_RX27Request *>();
        if (!job)
            return false;
        // The spy counts signals only from here on, and wait() returns false when the time runs
        // out. The settle() after it lets the answer be dealt with before a test looks at the
        // outcome.
        QSignalSpy done(job, &QZ_HttpJob::finished);
        const bool ended = done.wait(QZTest::kEventMsecs);
        settle();
        return ended;
    }

    // Logging in first lets the link place the call at once, instead of keeping the callee until a
    // login succeeds as in callPlacedAfterTheLoginIsReported().
    QZ_ImCall placeLoggedIn(const QString &callee = kLeLe)
    {
        cloud().login("10001", "10001", [](const QZ_ImError &) {});
        settle();
        link()->wantToVideoCall(callee, "10001");
        settle();
        return cloud().lastPlaced();
    }

    // Joins title and text with a bar, so that one list comparison covers the wording, the number
    // and the order of alerts. An alert without a title starts with the bar.
    QStringList alertsAs(const QString &kind) const
    {
        QStringList out;
        for (const auto &shown : QZTestWorld::notifier().shownOfKind(kind))
            out << shown.title + "|" + shown.text;
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logInAfterTheFacadeStarts();
        phone.open();
        QZ_RX27Screens::registerScreens();
        for (const char *imei : {"868000000000017", "868000000000025"})
            family()->addOneNewRX27(RX27PhoneWindow::deviceRecord(world, imei));
        family()->setAppRootController(phone.base);
        link()->initWithApplicationDidFinishLaunching();
        settle();
        // Start-up leaves its own commands and requests behind. Dropping them once settle() has
        // let them happen is what allows tests to compare whole lists and expect exactly one
        // request.
        cloud().calls.clear();
        world.service.clearReceived();
    }
    void cleanup()
    {
        // The forced state lives in a shared object and the tests that hide the application do not
        // undo it. QtTest runs cleanup() after a failed test too, so the next one starts in the
        // foreground.
        QZ_ApplicationState::shared()->setForcedBackground(false);
        phone.close();
        world.tearDown();
    }

    // Every end reason, with and without an error, of a call placed or received.
    void callEnds_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("withError");
        QTest::addColumn<QString>("alert"); // "title|text"; empty: none
        QTest::addColumn<int>("resultType"); // 0: not reported
        // Both lists are indexed by the end reason, 0 to 4. A placed call ended for reason 2
        // without an error shows |拒接通话 and reports 3; with an error it shows the error's text
        // under 通话失败 and still reports 3. Reason 0 shows no alert even when an error comes with
        // it, and received calls expect no report whatever the reason.
        const QStringList messages{"", "对方没有回应", "拒接通话", "正在通话中...", "建立连接失败"};
        const QList<int> results{1, 3, 3, 3, 2};
        for (bool placed : {true, false}) {
            for (int reason = 0; reason <= 4; ++reason) {
                for (bool withError : {false, true}) {
                    QString alert;
                    if (reason != 0)
                        alert = withError ? QStringLiteral("通话失败|链路中断") : "|" + messages.at(reason);
                    QTest::addRow("%s, reason %d%s", placed ? "placed" : "received", reason, withError ? ", error" : "")
                        << placed << reason << withError << alert << (placed ? results.at(reason) : 0);
                }
            }
        }
    }
    void callEnds()
    {
        QFETCH(bool, placed);
        QFETCH(int, reason);
        QFETCH(bool, withError);
        QFETCH(QString, alert);
        QFETCH(int, resultType);
        const QZ_ImCall call = placed ? placeLoggedIn() : cloud().ring(kLeLe);
        settle();
        // A QPointer turns null when its object is deleted, so the check after the end shows that
        // the screen is gone and not merely hidden.
        QPointer<CallViewController> screen = RX27PhoneWindow::callScreen();
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->isCaller(), placed);
        QVERIFY(QZ_ScreenAwake::shared()->isHeld());

        cloud().endedCall(call, reason, withError ? QZ_ImError{7, "链路中断"} : QZ_ImError{});
        settle();
        QVERIFY(!screen);
        QVERIFY(!link()->hasCall());
        QVERIFY(!link()->isCallTimerActive());
        QVERIFY(!QZ_ScreenAwake::shared()->isHeld());
        QCOMPARE(alertsAs("alert"), alert.isEmpty() ? QStringList() : QStringList{alert});
        if (resultType == 0) {
            QVERIFY(!family()->findChild<QZ_RX27Request *>());
            return;
        }
        QVERIFY(waitForReport());
        QCOMPARE(world.service.received().size(), 1);
        QCOMPARE(world.service.received().first().problem, QString());
        QCOMPARE(world.service.callResults(), QStringList{QStringLiteral("868000000000017 1 %1").arg(resultType)});
    }

    void unansweredCallEndsAfter50sUnreported()
    {
        const QZ_ImCall call = placeLoggedIn();
        QVERIFY(link()->hasCall());
        // Stopping 1 ms short and then adding that millisecond pins the limit from both sides:
        // with a limit of 50000 the call must still exist at 49999 and be over at 50000.
        QZ_Timing::advance(QZ_HxGlobal::kNoAnswerMsecs - 1);
        settle();
        QVERIFY(link()->hasCall());
        QZ_Timing::advance(1);
        settle();
        // The phone ends this call itself, with reason 1. When the cloud ends a placed call for
        // the same reason, callEnds() expects a result of 3, so the reason alone does not decide
        // whether a report is sent.
        QVERIFY(cloud().calls.contains(QStringLiteral("end %1 1").arg(call.callId)));
        QVERIFY(!RX27PhoneWindow::callScreen());
        QCOMPARE(alertsAs("alert"), QStringList{"|对方没有回应"});
        // The cloud's end event for it came back: still nothing is reported.
        QVERIFY(!family()->findChild<QZ_RX27Request *>());
        QVERIFY(world.service.callResults().isEmpty());
    }

    void ownHangUpReportsResult1()
    {
        const QZ_ImCall call = placeLoggedIn();
        cloud().acceptCall(call);
        settle();
        QPointer<CallViewController> screen = RX27PhoneWindow::callScreen();
        QVERIFY(screen);
        WindowInput::tap(screen->cancelButton());
        settle();
        QVERIFY(cloud().calls.contains(QStringLiteral("end %1 0").arg(call.callId)));
        QVERIFY(!screen);
        QVERIFY(waitForReport());
        QCOMPARE(world.service.callResults(), QStringList{"868000000000017 1 1"});
        QVERIFY(QZTestWorld::notifier().textsOfKind("alert").isEmpty());
    }

    // A second call while one is in progress is ended as busy; the first goes on untouched, and
    // the busy call's own end event changes nothing.
    void incomingWhileBusyIsRefused()
    {
        const QZ_ImCall first = placeLoggedIn();
        cloud().acceptCall(first);
        settle();
        QPointer<CallViewController> screen = RX27PhoneWindow::callScreen();
        // Moves the call clock on from its start, so that a clock restarted by the second call
        // would show in the comparison below. Settling does not advance the time, so the text has
        // to stay equal.
        QZ_Timing::advance(5000);
        settle();
        const QString clock = screen->timeLabel()->text();

        const QZ_ImCall second = cloud().ring(kDuoDuo);
        settle();
        QVERIFY(cloud().calls.contains(QStringLiteral("end %1 3").arg(second.callId)));
        QCOMPARE(RX27PhoneWindow::callScreen(), screen.data());
        QCOMPARE(link()->callSession().callId, first.callId);
        QCOMPARE(screen->timeLabel()->text(), clock);
        QVERIFY(QZTestWorld::notifier().textsOfKind("alert").isEmpty());
        QVERIFY(!family()->findChild<QZ_RX27Request *>());

        // The first call ends normally and is the one reported.
        cloud().endedCall(first, 0);
        settle();
        QVERIFY(waitForReport());
        QCOMPARE(world.service.callResults(), QStringList{"868000000000017 1 1"});
    }

    // Calls the link refuses on arrival: no screen, no ring, no report.
    void refusedOnArrival_data()
    {
        // The reason sent back tells the cases apart: 4 when the application is hidden, 2 when the
        // link cannot confirm the caller as a bound device.
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("familyInstalled");
        QTest::addColumn<int>("reason");
        QTest::newRow("the application is hidden") << kLeLe << true << true << 4;
        QTest::newRow("an IM user that is no bound device") << QStringLiteral("stranger") << false << true << 2;
        QTest::newRow("an empty caller") << QString() << false << true << 2;
        QTest::newRow("a bound device with no family to ask") << kLeLe << false << false << 2;
    }
    void refusedOnArrival()
    {
        QFETCH(QString, from);
        QFETCH(bool, hidden);
        QFETCH(bool, familyInstalled);
        QFETCH(int, reason);
        QZ_ApplicationState::shared()->setForcedBackground(hidden);
        if (!familyInstalled)
            QZ_HxCallFamily::install(nullptr);
        const QZ_ImCall call = cloud().ring(from);
        settle();
        QVERIFY(cloud().calls.contains(QStringLiteral("end %1 %2").arg(call.callId).arg(reason)));
        QVERIFY(!RX27PhoneWindow::callScreen());
        QVERIFY(!link()->hasCall());
        QVERIFY(QZTestWorld::audio().calls.isEmpty());
        QVERIFY(QZTestWorld::notifier().textsOfKind("alert").isEmpty());
    }

    // Without a call screen given at start-up a call still runs its course and is reported.
    void aCallRunsWithoutAScreen()
    {
        // The empty factory is set before the call is placed, so callController() must stay null
        // while the call itself exists. The call timer then stays off even after the call is
        // accepted.
        QZ_HxCallScreen::setFactory({});
        const QZ_ImCall call = placeLoggedIn();
        QVERIFY(link()->hasCall());
        QVERIFY(!link()->callController());
        cloud().acceptCall(call);
        settle();
        QVERIFY(!link()->isCallTimerActive());
        cloud().endedCall(call, 0);
        settle();
        QVERIFY(!link()->hasCall());
        QVERIFY(waitForReport());
        QCOMPARE(world.service.callResults(), QStringList{"868000000000017 1 1"});
    }

    void loginAsAnotherUserThenCall()
    {
        cloud().login("10002", "10002", [](const QZ_ImError &) {});
        settle();
        cloud().calls.clear();
        link()->wantToVideoCall(kLeLe, "10001");
        // Checked before settle(), while the change of account is still under way: the callee is
        // kept until the new login succeeds and cleared once the call is placed.
        QCOMPARE(link()->waitCallUser, kLeLe);
        settle();
        // The order counts as well as the content: the old account is logged out before the new
        // login, and the call comes last, after the session's options are set.
        QCOMPARE(cloud().calls, (QStringList{"logout", "login 10001", "autoLogin off", "migrate", "pushOptions",
                                            "place rx868000000000017 video"}));
        QVERIFY(link()->waitCallUser.isEmpty());
    }

    // The callee that waited for the login is the one the result is reported for.
    void callPlacedAfterTheLoginIsReported()
    {
        link()->wantToVideoCall(kLeLe, "10001");
        settle();
        QCOMPARE(link()->isCallingId(), kLeLe);
        const QZ_ImCall call = cloud().lastPlaced();
        cloud().acceptCall(call);
        settle();
        link()->hangupCallWithReason(0);
        settle();
        QVERIFY(waitForReport());
        QCOMPARE(world.service.callResults(), QStringList{"868000000000017 1 1"});
    }

    // After monitoring, a call the device places is still answered to talk: the phone sends again.
    void deviceCallAfterMonitoringTalks()
    {
        QVariantMap device = RX27PhoneWindow::deviceRecord(world, "868000000000017");
        device.insert("chatPassword", "whatever1");
        // Chat type 2 turns monitoring on, and it is still on when the device rings. The resume
        // command expected at the end shows that this leftover mode does not carry over to a call
        // the device placed.
        family()->prepareForChatWithChatType(device, 2);
        QVERIFY(family()->isMonitorVideoChat());
        const QZ_ImCall call = cloud().ring(kLeLe);
        settle();
        WindowInput::tap(RX27PhoneWindow::callScreen()->answerButton());
        settle();
        cloud().acceptCall(call);
        settle();
        QCOMPARE(RX27PhoneWindow::callScreen()->statusLabel()->text(), QStringLiteral("可以说话了..."));
        QVERIFY(cloud().calls.contains("resume " + call.callId));
    }

    void failedLoginKeepsTheCalleeWaiting()
    {
        cloud().loginError = {1, "refused"};
        link()->wantToVideoCall(kLeLe, "10001");
        settle();
        // The login stands alone in the list: after a refusal no session options are set and no
        // call is placed.
        QCOMPARE(cloud().calls, QStringList{"login 10001"});
        QCOMPARE(link()->waitCallUser, kLeLe);
        QVERIFY(QZTestWorld::notifier().shown().isEmpty());
        // A later login (the list's reload) places the waiting call.
        cloud().loginError = {};
        link()->emobLoginWithUsernamePassword("10001", "10001");
        settle();
        QCOMPARE(cloud().calls.last(), QStringLiteral("place rx868000000000017 video"));
    }

    void placingFailsShowsCallFailed()
    {
        cloud().placeFails = true;
        placeLoggedIn();
        QVERIFY(!RX27PhoneWindow::callScreen());
        QCOMPARE(alertsAs("alert"), QStringList{"|呼叫失败"});
        QCOMPARE(link()->isCallingId(), kLeLe);
    }

    void accountLost_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QString>("message");
        QTest::newRow("logged in elsewhere") << true << "你的账号已在其他地方登录";
        QTest::newRow("removed from the server") << false << "你的账号已被从服务器端移除";
    }
    void accountLost()
    {
        QFETCH(bool, elsewhere);
        QFETCH(QString, message);
        QList<bool> states;
        QObject observer;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "loginStateChange",
                                                            [&](const QZ_Notification &n) { states << n.object.toBool(); });
        const QZ_ImCall call = placeLoggedIn();
        // The login inside placeLoggedIn() may post a state change of its own. Clearing here
        // leaves just the single false that losing the account must post.
        states.clear();
        if (elsewhere)
            cloud().loggedInElsewhere();
        else
            cloud().removedFromServer();
        settle();
        QVERIFY(!RX27PhoneWindow::callScreen());
        QVERIFY(cloud().calls.contains("logout"));
        QVERIFY(cloud().calls.contains(QStringLiteral("end %1 4").arg(call.callId)));
        QCOMPARE(states, QList<bool>{false});
        QCOMPARE(alertsAs("alert"), QStringList{"温馨提示|" + message});
    }

    void answerErrors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("ended");
        QTest::newRow("no network: the call stays") << 2 << "|请检查网络连接!" << false;
        // Here the call ends with reason 4 and no alert, whereas code 2 shows one and leaves the
        // call in place.
        QTest::newRow("any other error ends it as failed") << 5 << "" << true;
    }
    void answerErrors()
    {
        QFETCH(int, code);
        QFETCH(QString, alert);
        QFETCH(bool, ended);
        const QZ_ImCall call = cloud().ring(kLeLe);
        settle();
        cloud().answerError = {code, "x"};
        QPointer<CallViewController> screen = RX27PhoneWindow::callScreen();
        QVERIFY(screen);
        WindowInput::tap(screen->answerButton());
        settle();
        QVERIFY(cloud().calls.contains("answer " + call.callId));
        // Comparing with ended checks both ways: the end command must be there for code 5 and
        // absent for code 2.
        QCOMPARE(cloud().calls.contains(QStringLiteral("end %1 4").arg(call.callId)), ended);
        QCOMPARE(link()->hasCall(), !ended);
        QCOMPARE(alertsAs("alert"), alert.isEmpty() ? QStringList() : QStringList{alert});
    }

    void acceptedWhileHiddenEndsAsFailed()
    {
        const QZ_ImCall call = placeLoggedIn();
        // Hidden only after the call is placed, so it is the acceptance that meets the hidden
        // state; a call arriving while hidden is covered by refusedOnArrival().
        QZ_ApplicationState::shared()->setForcedBackground(true);
        cloud().acceptCall(call);
        settle();
        QVERIFY(cloud().calls.contains(QStringLiteral("end %1 4").arg(call.callId)));
        QVERIFY(!RX27PhoneWindow::callScreen());
        QCOMPARE(alertsAs("alert"), QStringList{"|建立连接失败"});
        QVERIFY(waitForReport());
        // The phone ended this call itself, yet it is reported, unlike one that runs into the
        // no-answer limit. The 2 is the same result callEnds() expects for a placed call that ends
        // with reason 4.
        QCOMPARE(world.service.callResults(), QStringList{"868000000000017 1 2"});
    }
};

QZ_TEST_REGISTER(TstRX27ImLink)
#include "tst_rx27imlink.moc"
