/*
 * Runs the silent-period editor through saving, refusal and pushes, with a fresh login before each
 * test. openOn() selects the watch, opens the screen, waits until its query is answered and then
 * empties the server's log, so what a test finds there later comes from its own steps. The tests
 * edit through buttons, the time panel, the repeat sheet's signal or direct calls to the row
 * actions, and compare the period list, the JSON received by the server and the cache in
 * QZ_GlobalData. Requests and replies cross the event loop, so a result is checked only after
 * waiting for the word that carries it.
 */
#include "EditorFixture.h"
#include "QZTest.h"
#include "QZ_ClockText.h"
#include "QZ_SetSilentTimeViewController.h"
#include "QZ_SilentSperiodTableViewCell.h"
#include "QZ_SocketSilentTime.h"
#include "WindowInput.h"

// The silent-period screen against the simulated device server: the daily form on the vq18w,
// the weekly form on the p3708 (the demo world gives it two weekday periods). The JSON sent is
// checked to the byte; a confirmed save caches and goes back, a push replaces the edits.
class TstSilentTimeScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    EditorFixture mEditor;
    HubFixture mWindow; // a shown key window, for taps through it
    // The watch decides the protocol words as well as the form: p3708 uses Q_FORBID_RANGE and
    // S_FORBID_RANGE, vq18w uses Q_MUTE_RANGE and S_MUTE_RANGE. A test has to give openOn() the
    // query word that belongs to its watch, or the wait fails.
    const QString p3708 = QStringLiteral("860000000000029");
    const QString vq18w = QStringLiteral("860000000000045");

    // Gives back a screen that is ready for editing, or nullptr when one of the waits runs out, so
    // callers check the pointer first. The reply's word is the query word with R_ in front:
    // Q_MUTE_RANGE is answered by R_Q_MUTE_RANGE. The end of the busy state is the last condition,
    // so no test edits while the screen still waits for its answer.
    QZ_SetSilentTimeViewController *openOn(const QString &imei, const char *queryWord)
    {
        selectDemoWatch(imei);
        // The login asks the same: only an answer after the screen's own query counts.
        mApp.server.clearReceived();
        auto *screen = mEditor.open<QZ_SetSilentTimeViewController>("QZ_SetSilentTimeViewController");
        // Its own query answered (the login may have asked the same before).
        if (!mApp.server.waitForWord(queryWord) || !mApp.waitForRead(QStringLiteral("R_") + queryWord)
            || !QTest::qWaitFor([screen] { return !screen->isBusy(); }, QZTest::kEventMsecs))
            return nullptr;
        mApp.server.clearReceived();
        mApp.notifier.clear();
        return screen;
    }
    QStringList alerts() const { return mApp.alertTexts(); }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        EditorFixture::registerScreens();
    }
    // Runs after a failed test too, which is why the clock is set back here: a failing QVERIFY
    // leaves the test function at once and would skip a reset at its end. The world is torn down
    // last because the editor and the window work on top of it.
    void cleanup()
    {
        mEditor.close();
        mWindow.dropKeyWindow();
        QZ_Clock::setFixedNow({});
        mApp.tearDown();
    }

    // Follows one save through its stages: edit, request, busy state, reply, cache, toast and the
    // delayed return. The cache is compared only after the reply has been read.
    void dailySaveSendsPositionsAndCachesThem()
    {
        QZ_SetSilentTimeViewController *screen = openOn(vq18w, "Q_MUTE_RANGE");
        QVERIFY(screen);
        QVERIFY(!screen->isWeekly());
        QCOMPARE(screen->mSilentArr().count(), 2);
        QVERIFY(!screen->isBusy());

        // The end of the first period becomes 07:00 past midnight from 22:00.
        screen->cellForRow(0)->mStartBtn()->click();
        EditorFixture::finishSlide();
        EditorFixture::turn(screen->timePanel(), QTime(22, 0));
        // The action numbers carry both the field and the row: 100 plus the row is a start, 200
        // plus the row an end, and 300 plus the row the repeat days. So 200 turns the open panel
        // over to the end of row 0, and the next turn changes that end.
        screen->setNewPeriodAction(200);
        EditorFixture::turn(screen->timePanel(), QTime(7, 0));
        QCOMPARE(screen->cellForRow(0)->mEndBtn()->text(), "07:00");
        screen->saveButton()->click();
        QVERIFY(alerts().isEmpty());
        QVERIFY(mApp.server.waitForWord("S_MUTE_RANGE"));
        // Both periods are sent although only the first was edited. A range is start and end run
        // together as hhmmhhmm, so 22:00 to 07:00 becomes 22000700; an end earlier than the start
        // is accepted.
        QCOMPARE(lastJsonOf(mApp.server, "S_MUTE_RANGE"),
                 R"({"imei":"860000000000045","mrs":[{"enable":1,"no":"1","range":"22000700"},{"enable":0,"no":"2","range":"14001630"}]})");
        QVERIFY(screen->isBusy());

        QVERIFY(mApp.waitForRead("R_S_MUTE_RANGE"));
        // The cached record names its flag "enabled" where the daily request says "enable", so the
        // two shapes must not be mixed up when either is changed.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(vq18w).toList().value(0).toMap(),
                 (QVariantMap{{"no", 1}, {"enabled", 1}, {"range", "22000700"}}));
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QVERIFY(mEditor.isOpen());
        // Moves the timing ahead by hand, so the return is tested without really waiting. The
        // check before it shows that the confirmation alone does not close the screen.
        QZ_Timing::advance(QZ_SetSilentTimeViewController::kBackDelayMsecs);
        QVERIFY(!mEditor.isOpen());
    }

    // Each row pairs the name of an edit with the alert it must bring, written as title, bar,
    // text. A new row also needs a branch in the test, since an unknown name falls through to the
    // "noDay" edit.
    void refusedSavesSendNothing_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("alert");
        QTest::newRow("empty list") << "empty" << "温馨提示|请至少设置一个静默时段";
        QTest::newRow("same start and end") << "equal" << "温馨提示|起始结束时间不能相同";
        QTest::newRow("identical spans, other days") << "identical" << "温馨提示|请勿设置相同的时间段";
        QTest::newRow("enabled without a day") << "noDay" << "温馨提示|请选择重复周期";
    }
    void refusedSavesSendNothing()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, alert);
        QZ_SetSilentTimeViewController *screen = openOn(p3708, "Q_FORBID_RANGE");
        QVERIFY(screen);
        QVERIFY(screen->isWeekly());
        if (setUp == "empty") {
            // Deletes from the bottom up: with row 0 removed first, only one row would be left and
            // index 1 would no longer exist.
            screen->tableViewCommitEditingStyleForRow(1);
            screen->tableViewCommitEditingStyleForRow(0);
        } else if (setUp == "equal") {
            screen->setNewPeriodAction(100);
            EditorFixture::turn(screen->timePanel(), QTime(14, 0));
            screen->setNewPeriodAction(200);
            EditorFixture::turn(screen->timePanel(), QTime(14, 0));
        } else if (setUp == "identical") {
            // Gives the second period the first one's span, 08:00 to 11:30, and then days 1 and 7
            // instead of weekdays. The days differ, so the refusal must rest on the span alone.
            screen->setNewPeriodAction(101);
            EditorFixture::turn(screen->timePanel(), QTime(8, 0));
            screen->setNewPeriodAction(201);
            EditorFixture::turn(screen->timePanel(), QTime(11, 30));
            screen->selectRepeatTimeAction(301);
            emit screen->mSelectRepeatView()->medicationRemindActionSheetAddButtonDelegateAction({"1", "7"});
        } else {
            screen->selectRepeatTimeAction(300);
            // No day is refused here because the period is still enabled;
            // weeklySaveSendsNumbersAndDays() sends the same empty choice for a period that is
            // switched off.
            emit screen->mSelectRepeatView()->medicationRemindActionSheetAddButtonDelegateAction({});
        }
        screen->saveButton()->click();
        QCOMPARE(alerts(), QStringList{alert});
        QCOMPARE(mApp.server.countOf("S_FORBID_RANGE"), 0);
    }

    void weeklySaveSendsNumbersAndDays()
    {
        QZ_SetSilentTimeViewController *screen = openOn(p3708, "Q_FORBID_RANGE");
        QVERIFY(screen);
        QVERIFY(screen->tipLabel());
        // The first period goes; the one added gets a number no other period has.
        screen->swipeRowOpen(0);
        QVERIFY(screen->isDeleteMode());
        screen->cellForRow(0)->mEnableSwitch()->click(); // no reaction in delete mode
        QVERIFY(screen->mSilentArr().period(0).value("enabled").toBool());
        // The second period moves up to row 0 by this, and the one added next becomes row 1. That
        // is why the switch and the repeat action 301 below address row 1.
        screen->tableViewCommitEditingStyleForRow(0);
        screen->mAddBtn()->click();
        // The added period is switched off and has no day: it is sent with "0000000".
        screen->cellForRow(1)->mEnableSwitch()->click();
        screen->selectRepeatTimeAction(301);
        emit screen->mSelectRepeatView()->medicationRemindActionSheetAddButtonDelegateAction({});
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_FORBID_RANGE"));
        // The remaining period keeps its number 2 and the new one takes the freed 1, not 3. The
        // flag goes out as 1 in the untouched record and as false in the switched one, and a
        // comparison to the byte tells these apart.
        QCOMPARE(lastJsonOf(mApp.server, "S_FORBID_RANGE"),
                 R"({"imei":"860000000000029","mrs":[{"enabled":1,"no":2,"range":"14001630","week":"1111100"},)"
                 R"({"enabled":false,"no":1,"range":"08001600","week":"0000000"}]})");
        QVERIFY(mApp.waitForRead("R_S_FORBID_RANGE"));
        const QVariantList cached = QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(p3708).toList();
        QCOMPARE(cached.size(), 2);
        // Looks the record up by its number, so the check does not depend on the order in which
        // the cache holds the periods.
        const auto added = std::find_if(cached.cbegin(), cached.cend(), [](const QVariant &record) { return record.toMap().value("no").toInt() == 1; });
        QVERIFY(added != cached.cend());
        QCOMPARE(added->toMap().value("week").toString(), "0000000");
        QZ_Timing::advance(QZ_SetSilentTimeViewController::kBackDelayMsecs);
        QVERIFY(!mEditor.isOpen());
    }

    // Opening the sheet on an empty week ticks seven rows, and confirming them as they stand turns
    // 0000000 into 1111111. Merely looking and confirming therefore changes such a period.
    void noDayOpensWithEveryDayTicked()
    {
        QZ_SetSilentTimeViewController *screen = openOn(p3708, "Q_FORBID_RANGE");
        QVERIFY(screen);
        screen->selectRepeatTimeAction(300);
        emit screen->mSelectRepeatView()->medicationRemindActionSheetAddButtonDelegateAction({});
        QCOMPARE(screen->mSilentArr().period(0).value("week").toString(), "0000000");
        screen->selectRepeatTimeAction(300);
        QCOMPARE(screen->mSelectRepeatView()->checkRowArray().size(), 7);
        screen->mSelectRepeatView()->addButtonAction();
        QCOMPARE(screen->mSilentArr().period(0).value("week").toString(), "1111111");
    }

    // The unsaved third period serves as the trace of an edit: the count goes from 2 to 3, and the
    // pushed list must bring it back to 2 without closing the screen.
    void pushReplacesTheEditedList()
    {
        QZ_SetSilentTimeViewController *screen = openOn(p3708, "Q_FORBID_RANGE");
        QVERIFY(screen);
        screen->mAddBtn()->click();
        QCOMPARE(screen->mSilentArr().count(), 3);
        mApp.simulation->settings().push("P_FORBID_RANGE", p3708);
        QVERIFY(mApp.waitForRead("P_FORBID_RANGE"));
        QCOMPARE(screen->mSilentArr().count(), 2);
        QVERIFY(mEditor.isOpen());
    }

    // The picker opens at the tapped time whatever the clock says, and moves to the next time
    // tapped: closed without a turn, the periods go back as the watch gave them.
    void aTapLeavesTheSavedTimes_data()
    {
        QTest::addColumn<QTime>("clock");
        QTest::newRow("clock minutes before the saved start") << QTime(7, 54);
        QTest::newRow("clock at midnight") << QTime(0, 0);
        QTest::newRow("clock at the day's last minute") << QTime(23, 59);
    }
    void aTapLeavesTheSavedTimes()
    {
        QFETCH(QTime, clock);
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), clock));
        // The window has to be up before the taps: click() also works on a hidden button, but a
        // tap through the window needs a visible one. The QTRY_VERIFY waits before the row taps
        // are there for the same reason.
        mWindow.showKeyWindow();
        QZ_SetSilentTimeViewController *screen = openOn(p3708, "Q_FORBID_RANGE");
        QVERIFY(screen);
        const QString first = screen->mSilentArr().period(0).value("range").toString();
        const QString second = screen->mSilentArr().period(1).value("range").toString();
        QCOMPARE(first.left(4), "0800");

        QTRY_VERIFY(screen->cellForRow(0)->mStartBtn()->isVisible()); // the rows are shown once the window has laid them out
        WindowInput::tap(screen->cellForRow(0)->mStartBtn());
        EditorFixture::finishSlide();
        QVERIFY(screen->timePanel());
        QCOMPARE(screen->timePanel()->time(), QTime(8, 0));
        QCOMPARE(screen->mSilentArr().period(0).value("range").toString(), first);
        QTRY_VERIFY(screen->cellForRow(1)->mEndBtn()->isVisible()); // the rows drawn again
        WindowInput::tap(screen->cellForRow(1)->mEndBtn());
        // Skips the four digits of the start to get at the end: 14001630 leaves 1630, so the panel
        // must show 16:30.
        QCOMPARE(screen->timePanel()->time(), QZ_ClockText::timeFromWire(second.mid(4)));
        QCOMPARE(screen->mSilentArr().period(1).value("range").toString(), second);

        WindowInput::tap(screen->timePanel()->closeButton());
        EditorFixture::finishSlide();
        WindowInput::tap(screen->saveButton());
        QVERIFY(mApp.server.waitForWord("S_FORBID_RANGE"));
        const QString sent = lastJsonOf(mApp.server, "S_FORBID_RANGE");
        // Looks only for the two ranges as they were read at the start; the other fields are
        // compared in weeklySaveSendsNumbersAndDays(). The sent JSON is printed if the check
        // fails.
        QVERIFY2(sent.contains(first) && sent.contains(second), qPrintable(sent));
    }
};

QZ_TEST_REGISTER(TstSilentTimeScreen)
#include "tst_silenttimescreen.moc"
