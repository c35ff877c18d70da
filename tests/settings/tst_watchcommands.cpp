/*
 * Opens one settings screen at a time for a logged-in demo user, works it by clicks, touches or
 * direct calls, and checks what follows. The evidence is the words the simulated server received,
 * the watch's cached settings, the toasts and alerts shown, and the screen left on top. Where the
 * order of answers matters, a test calls holdAnswers before acting and then feeds its own replies
 * through pushReply. Delays pass by advancing QZ_Timing, and the tests that expect a game to start
 * fix QZ_Clock first, because silent periods depend on the time of day.
 */
#include "DeviceChangeCapture.h"
#include "HubFixture.h"
#include "QZTest.h"
#include "QZ_CillObserveViewController.h"
#include "QZ_Clock.h"
#include "QZ_NotificationCenter.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_RestoreFactorySettingViewController.h"
#include "QZ_SegmentedControl.h"
#include "QZ_SetGameViewController.h"
#include "QZ_SetWatchBeltViewController.h"
#include "QZ_SettingSwitch.h"
#include "QZ_Timing.h"
#include "WatchScreenFixture.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>

// The screens that send watch commands, against the simulated server: collision (level, then
// switch), strap-drop, the factory reset with its follow-ups, and starting a motion game.
class TstWatchCommands : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Built from mApp, so it has to stay declared after it: members are initialised in declaration
    // order.
    WatchScreenFixture mScreen{mApp};
    // The watch whose screens are opened; p3708 appears only in replies that must be ignored
    // because they name another watch.
    const QString vq71 = QStringLiteral("860000000000011");
    const QString p3708 = QStringLiteral("860000000000029");

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
    }
    void cleanup()
    {
        // The screen is closed before tearDown ends the application it was opened in, the reverse
        // of the set-up order.
        mScreen.close();
        mApp.tearDown();
    }

    // Cached levels outside 1 to 4 are pulled to the nearest end: "0" shows as level 1 and "6" as
    // level 4. With nothing cached the screen starts at level 1.
    void collisionLevelFromTheCache_data()
    {
        QTest::addColumn<QVariant>("cachedLevel");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("missing") << QVariant(QString()) << 1 << "您设置手表碰撞检测等级为轻量";
        QTest::newRow("0") << QVariant("0") << 1 << "您设置手表碰撞检测等级为轻量";
        QTest::newRow("6") << QVariant("6") << 4 << "您设置手表碰撞检测等级为重量";
    }
    void collisionLevelFromTheCache()
    {
        QFETCH(QVariant, cachedLevel);
        QFETCH(int, level);
        QFETCH(QString, line);
        // The "missing" row writes nothing, so the screen meets an absent entry and not an empty
        // one.
        if (!cachedLevel.toString().isEmpty())
            mScreen.cache(vq71, "cillLevel", cachedLevel);
        auto *screen = mScreen.open<QZ_CillObserveViewController>("QZ_CillObserveViewController", vq71);
        QVERIFY(screen);
        QCOMPARE(screen->mNewValueIndex(), level);
        QCOMPARE(screen->mDescripeLabe()->text(), line);
        // The marker stands (level - 1) steps from the left edge, so level 4 is three steps in.
        QCOMPARE(screen->markerOffset(), QZ_CillLevelGeometry(QZ_CillObserveViewController::kBarWidth).markerOffset(level));
    }

    // The save is a chain of two commands: 8013 carries the level, and 8010 with the switch state
    // follows once the level is confirmed. Both values reach the cache by the time both
    // confirmations are read.
    void collisionSendsLevelThenSwitch()
    {
        mScreen.cache(vq71, "cillLevel", "3");
        mScreen.cache(vq71, "cillSwh", "1");
        auto *screen = mScreen.open<QZ_CillObserveViewController>("QZ_CillObserveViewController", vq71);
        // The cache holds "1", so one click turns the switch off. The level is left at 3 and is
        // sent all the same.
        screen->mCillCheckSwitch()->click(); // off
        screen->saveAction();
        QVERIFY(mApp.server.waitForWordCount("CMD", 2));
        QCOMPARE(mScreen.sent("CMD"), (QStringList{"CMD&8013&" + vq71 + "&vq*pzjc*dj*three*" + vq71 + "*",
                                                     "CMD&8010&" + vq71 + "&vq*pzjc*gb*" + vq71 + "*"}));
        QVERIFY(mApp.waitForRead("ACM", 2));
        QCOMPARE(mScreen.cached(vq71, "cillLevel").toString(), "3");
        QCOMPARE(mScreen.cached(vq71, "cillSwh").toString(), "0");
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        // The screen leaves only after a delay; advancing the timing by that delay brings the root
        // screen back on top without a real wait.
        QZ_Timing::advance(QZ_CillObserveViewController::kLeaveDelayMsecs);
        QVERIFY(mScreen.isOnTop(mScreen.root));
    }

    void collisionActsOnlyOnItsOwnConfirmation()
    {
        // Keeps the server from confirming by itself, so the replies pushed below are the ones the
        // screen has to judge.
        mScreen.holdAnswers("CMD");
        auto *screen = mScreen.open<QZ_CillObserveViewController>("QZ_CillObserveViewController", vq71);
        screen->saveAction();
        QVERIFY(mApp.server.waitForWord("CMD"));
        // A confirmation counts when both its watch and its command number match the pending step.
        // This one has the right number, 8013, but the other watch; the next has the right watch
        // but 8010, which has not been sent yet. After both, one command is out and the screen is
        // still busy.
        QVERIFY(mScreen.pushReply("ACM&0&8013&" + p3708.toLatin1() + "&pzjc", "ACM")); // another watch
        QVERIFY(mScreen.pushReply("ACM&0&8010&" + vq71.toLatin1() + "&pzjc", "ACM"));  // not its step
        QCOMPARE(mScreen.sent("CMD").size(), 1);
        QVERIFY(screen->isBusy());
        // The four-field form names no watch: it confirms what is pending.
        QVERIFY(mScreen.pushReply("ACM&0&8013&" + vq71.toLatin1(), "ACM"));
        QVERIFY(mApp.server.waitForWordCount("CMD", 2));
        QVERIFY(mScreen.sent("CMD").last().startsWith("CMD&8010&"));
    }

    // A reply whose first field is 1 instead of 0 is a refusal. It ends the whole chain: no switch
    // command follows, the cache keeps its old level and the screen is free again.
    void aRefusedLevelEndsTheSave()
    {
        mScreen.holdAnswers("CMD");
        mScreen.cache(vq71, "cillLevel", "2");
        auto *screen = mScreen.open<QZ_CillObserveViewController>("QZ_CillObserveViewController", vq71);
        // Releasing exactly on the mark of level 4 makes the chosen level differ from the cached
        // 2, so the cache check below can tell whether the refused level was stored.
        screen->touchesEnded({QZ_CillLevelGeometry(QZ_CillObserveViewController::kBarWidth).markerOffset(4), 1.0});
        screen->saveAction();
        QVERIFY(mApp.server.waitForWord("CMD"));
        QVERIFY(mScreen.pushReply("ACM&1&8013&refused", "ACM"));
        // The first reply already ended the save, so this otherwise matching confirmation must
        // neither store level 4 nor send 8010.
        QVERIFY(mScreen.pushReply("ACM&0&8013&" + vq71.toLatin1() + "&pzjc", "ACM")); // too late
        QCOMPARE(mScreen.sent("CMD").size(), 1);
        QCOMPARE(mScreen.cached(vq71, "cillLevel").toString(), "2");
        QVERIFY(!screen->isBusy());
    }

    void collisionMarkerSnapsOnRelease()
    {
        auto *screen = mScreen.open<QZ_CillObserveViewController>("QZ_CillObserveViewController", vq71);
        const QZ_CillLevelGeometry bar(QZ_CillObserveViewController::kBarWidth);
        const double y = QZ_CillObserveViewController::kBarHeight / 2.0;
        // While the finger moves, the marker follows it freely and is not snapped: 2.4 steps stay
        // 2.4 steps.
        screen->touchesMoved({bar.step() * 2.4, y});
        QCOMPARE(screen->markerOffset(), bar.step() * 2.4);
        // A release beyond the bar does not count as a position of its own. The last move, 2.4
        // steps, decides: the nearest mark is 2 steps in, which is level 3. Taking the release
        // point would have given level 4.
        screen->touchesEnded({QZ_CillObserveViewController::kBarWidth + 20.0, y}); // released outside
        QCOMPARE(screen->mNewValueIndex(), 3);
        QCOMPARE(screen->markerOffset(), bar.markerOffset(3));
        QCOMPARE(screen->mDescripeLabe()->text(), "您设置手表碰撞检测等级为严重");
        // Inside the bar the release point itself decides: 0.75 of a step is nearest to the mark
        // one step in, level 2.
        screen->touchesEnded({bar.step() * 0.75, y});
        QCOMPARE(screen->mNewValueIndex(), 2);
    }

    // Saving without touching the switch still sends the command, and the confirmation then stores
    // the value, shows the toast and announces one settings change for this watch.
    void strapDropSendsUnchangedAndAnnouncesTheConfirmation()
    {
        mScreen.cache(vq71, "beltSwh", "1");
        auto *screen = mScreen.open<QZ_SetWatchBeltViewController>("QZ_SetWatchBeltViewController", vq71);
        QVERIFY(screen->mWatchDropSwitch()->isChecked());
        // Has to exist before the save, or an announcement made on the confirmation could be
        // missed.
        DeviceChangeCapture announced;
        screen->saveAction();
        QVERIFY(mApp.waitForRead("ACM"));
        QCOMPARE(mScreen.sent("CMD"), QStringList{"CMD&8009&" + vq71 + "&vq*bdjc*kq*" + vq71 + "*"});
        QCOMPARE(announced.changes, (QList<QZ_DeviceChanged>{{QZ_DeviceChanged::What::Settings, vq71, {}}}));
        QCOMPARE(mScreen.cached(vq71, "beltSwh").toString(), "1");
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
    }

    // No save was made, so a well-formed confirmation for this very watch must change nothing: no
    // toast, no cache write and no leaving.
    void strapDropIgnoresAConfirmationWithNothingPending()
    {
        mScreen.cache(vq71, "beltSwh", "0");
        auto *screen = mScreen.open<QZ_SetWatchBeltViewController>("QZ_SetWatchBeltViewController", vq71);
        QVERIFY(mScreen.pushReply("ACM&0&8009&" + vq71.toLatin1() + "&bdjc", "ACM"));
        QCOMPARE(mScreen.cached(vq71, "beltSwh").toString(), "0");
        QVERIFY(toastTexts().isEmpty());
        // Lets the leave delay run out; a departure wrongly scheduled by the reply would show up
        // here.
        QZ_Timing::advance(QZ_SetWatchBeltViewController::kLeaveDelayMsecs);
        QVERIFY(mScreen.isOnTop(screen));
    }

    // Runs the dialog twice: cancelling sends nothing, confirming sends RESET_TRACKER. After its
    // reply, the follow-ups are a Q_TRACKER_INFO query and command 8007, and the flow is
    // dismissed.
    void resetOnConfirmationThenFollowUps()
    {
        auto *screen = mScreen.open<QZ_RestoreFactorySettingViewController>("QZ_RestoreFactorySettingViewController", vq71);
        QVERIFY(screen);
        screen->restoreBtn()->click();
        QCOMPARE(mApp.alertTexts(), QStringList{"手表恢复出厂设置|数据清除不可恢复，您确定需要恢复出厂设置？"});
        QVERIFY(mApp.notifier.pressAlertButton(0)); // "取消"
        QCOMPARE(mScreen.sent("RESET_TRACKER").size(), 0);

        // A QPointer, because the controller may be destroyed once the flow is dismissed; the last
        // check accepts either a null pointer or a flow no longer presented.
        QPointer<QZ_NavigationController> flow = mScreen.navigation;
        QStringList toastsWhileFlowShown;
        // Takes a copy of the toasts at the moment of dismissal. It must be empty, which shows
        // that the success toast comes after the flow has gone and not on top of it.
        connect(flow, &QZ_NavigationController::dismissed, this, [&] { toastsWhileFlowShown = toastTexts(); });
        screen->restoreBtn()->click();
        QVERIFY(mApp.notifier.pressAlertButton(1)); // "确定"
        QVERIFY(mApp.waitForRead("R_RESET_TRACKER"));
        QVERIFY(mApp.server.waitForWord("Q_TRACKER_INFO"));
        QCOMPARE(mScreen.sent("RESET_TRACKER").size(), 1);
        // The middle field is a number that the test does not fix, so it is matched as digits
        // while the word and the watch are compared exactly.
        QVERIFY(QRegularExpression("^RESET_TRACKER&\\d+&" + vq71 + "$").match(mScreen.sent("RESET_TRACKER").first()).hasMatch());
        QVERIFY(mScreen.sent("Q_TRACKER_INFO").first().contains(vq71));
        QCOMPARE(mScreen.sent("CMD"), QStringList{"CMD&8007&" + vq71 + "&vq*cxwz*" + vq71 + "*"});
        QVERIFY(toastsWhileFlowShown.isEmpty());
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QVERIFY(!flow || !flow->isPresented());
    }

    // A successful reset reply that answers no request must not close the flow or trigger the
    // tracker query.
    void resetRepliesWithNothingPendingDoNothing()
    {
        QVERIFY(mScreen.open<QZ_RestoreFactorySettingViewController>("QZ_RestoreFactorySettingViewController", vq71));
        QVERIFY(mScreen.pushReply("R_RESET_TRACKER&0&1&ok", "R_RESET_TRACKER"));
        QVERIFY(mScreen.navigation->isPresented());
        QCOMPARE(mScreen.sent("Q_TRACKER_INFO").size(), 0);
    }

    void gameMagicWandOnTheLeftHand()
    {
        // A Wednesday afternoon: the demo watch's school-time silent period (08:00-11:30 on weekdays)
        // would refuse the game.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(16, 0)));
        auto *screen = mScreen.open<QZ_SetGameViewController>("QZ_SetGameViewController", vq71);
        QVERIFY(screen);
        screen->mGameTypeSeg()->segment(2)->click();
        screen->mHandTypeSeg()->segment(0)->click();
        QCOMPARE(screen->mSetGameBtn()->text(), "开始游戏");
        screen->mSetGameBtn()->click();
        QVERIFY(mApp.waitForRead("R_SET_GAME"));
        // The three digits after the watch number repeat the JSON fields in the order game, hand,
        // enable: game 2, hand 0, enabled gives "_201".
        QCOMPARE(mScreen.sent("SET_GAME"),
                 QStringList{"SET_GAME&" + vq71 + "_201&{\"enable\":true,\"game\":2,\"hand\":0,\"imei\":\"" + vq71 + "\"}"});
        QCOMPARE(screen->mSetGameBtn()->text(), "结束游戏");
        QCOMPARE(screen->mHandTypeSeg()->selectedSegmentIndex(), 0);
        QVERIFY(!screen->isBusy());
    }

    // The guardian turns the instruction pages to the magic wand: the page it comes to rest on
    // selects the game, and the start button starts that game.
    void pagerSelectsTheGameThatIsStarted_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("drag") << "drag";
        QTest::newRow("touch") << "touch";
        QTest::newRow("wheel") << "wheel";
    }
    void pagerSelectsTheGameThatIsStarted()
    {
        QFETCH(QString, gesture);
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(16, 0))); // outside the silent periods
        auto *screen = mScreen.open<QZ_SetGameViewController>("QZ_SetGameViewController", vq71);
        QVERIFY(screen);
        QZ_PagedScrollArea *pager = screen->mBackScrollview();
        const int width = pager->viewport()->width();
        // The gestures below are fractions of this width, so a zero width would turn them into no
        // movement at all.
        QVERIFY(width > 0);
        const QPoint middle = pager->rect().center();
        // Each pass makes one turn, from page 0 to 1 and then to 2. Moving a third of the width to
        // the left is enough to turn; the wheel needs one notch of -120.
        for (int page = 1; page <= 2; ++page) {
            if (gesture == "drag")
                WindowInput::drag(pager, middle, QPoint(-width / 3, 0));
            else if (gesture == "wheel")
                WindowInput::wheel(pager, QPoint(-120, 0));
            else
                WindowInput::swipe(pager, middle, QPoint(-width / 3, 0));
            QCOMPARE(pager->currentPage(), page);
            // The page number changes at once, but the segment follows only when the slide has
            // come to rest. The comma expression is evaluated anew on each poll, so the timing
            // moves on by 20 ms each time until then.
            QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), screen->mGameTypeSeg()->selectedSegmentIndex()), page,
                                      QZTest::kEventMsecs);
        }
        QCOMPARE(screen->mGameTypeSeg()->segment(2)->text(), "魔法棒");
        QCOMPARE(screen->mSetGameBtn()->text(), "开始游戏");
        WindowInput::tap(screen->mSetGameBtn());
        QVERIFY(mApp.waitForRead("R_SET_GAME"));
        // The hand was never chosen here, so the default 1 is sent: game 2, hand 1, enabled gives
        // "_211".
        QCOMPARE(mScreen.sent("SET_GAME"),
                 QStringList{"SET_GAME&" + vq71 + "_211&{\"enable\":true,\"game\":2,\"hand\":1,\"imei\":\"" + vq71 + "\"}"});

        // A short drag back is no turn: the page and the game stay.
        WindowInput::drag(pager, middle, QPoint(width / 10, 0));
        // Waits until the page has slid back, so that the checks see the resting state and not a
        // moment in between.
        QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), !pager->isSliding() && !pager->isDragging()), QZTest::kEventMsecs);
        QCOMPARE(pager->currentPage(), 2);
        QCOMPARE(screen->mGameTypeSeg()->selectedSegmentIndex(), 2);
    }

    void onlyTheGameReplyForItsWatchEndsTheWait()
    {
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(16, 0))); // outside the silent periods
        mScreen.holdAnswers("SET_GAME");
        auto *screen = mScreen.open<QZ_SetGameViewController>("QZ_SetGameViewController", vq71);
        QVERIFY(screen);
        screen->mSetGameBtn()->click();
        QVERIFY(mApp.server.waitForWord("SET_GAME"));
        QVERIFY(screen->isBusy());
        // A successful reply for the other watch leaves the screen waiting and the button offering
        // a start. Only the next reply, with this watch's number, ends the wait and turns the
        // button to stop.
        QVERIFY(mScreen.pushReply("R_SET_GAME&0&" + p3708.toLatin1() + "_001&ok", "R_SET_GAME"));
        QVERIFY(screen->isBusy());
        QCOMPARE(screen->mSetGameBtn()->text(), "开始游戏");
        QVERIFY(mScreen.pushReply("R_SET_GAME&0&" + vq71.toLatin1() + "_001&ok", "R_SET_GAME"));
        QVERIFY(!screen->isBusy());
        QCOMPARE(screen->mSetGameBtn()->text(), "结束游戏");
    }

    void gameStartRefusedInASilentPeriodButStopSent()
    {
        // The period runs from an hour before now to an hour after, joined as HHmmHHmm: at 14:20
        // it is "13201520". Near midnight it wraps, at 23:30 to "22300030". All seven days are
        // set, so the weekday does not matter.
        const QString hhmm = QZ_Clock::now().addSecs(-3600).toString("HHmm") + QZ_Clock::now().addSecs(3600).toString("HHmm");
        QZ_GlobalData::shareQZData()->saveOneDeviceSilentTimeWithSilentArr(
            vq71, {QVariantMap{{"enabled", 1}, {"week", "1111111"}, {"range", hhmm}}});
        auto *screen = mScreen.open<QZ_SetGameViewController>("QZ_SetGameViewController", vq71);
        screen->mSetGameBtn()->click();
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|静音/静默时段内无法开启游戏"});
        // Tag 1 makes the action send a stop, and a stop is not held back by the silent period.
        screen->mSetGameBtn()->setProperty("tag", 1); // as it stands while a game runs
        screen->setGameStartAction();
        QVERIFY(mApp.waitForRead("R_SET_GAME"));
        QCOMPARE(mScreen.sent("SET_GAME").size(), 1);
        // One word in all means the refused start sent nothing; the final 0 of "_010" marks it as
        // the stop.
        QVERIFY(mScreen.sent("SET_GAME").first().contains("_010&"));
    }
};

QZ_TEST_REGISTER(TstWatchCommands)
#include "tst_watchcommands.moc"
