/*
 * Drives the alarm screen from the query to the saved request: the simulated server answers or
 * withholds Q_ALARM_RING, the tests push further frames and edit rows, then read the JSON of the
 * S_ALARM_RING that leaves. Saving is off until the query's own answer is read, and the list in
 * mSetArr is what gets sent. Each test starts logged in with the p3708 selected, since the screen
 * takes its watch from the selection. Waits go by the words the server received or the app has
 * read, so the checks come after the frame they are about.
 */
#include "EditorFixture.h"
#include "QZTest.h"
#include "QZ_AlarmTableViewCell.h"
#include "QZ_AlarmViewController.h"
#include "WindowInput.h"

// The alarm screen on the p3708 against the simulated device server: "保存" waits for this
// watch's own answer, and what the watch reported goes back with only the guardian's edits.
class TstAlarmScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    EditorFixture mEditor;
    HubFixture mWindow; // a shown key window, for taps through it
    const QString vq71 = QStringLiteral("860000000000011");
    const QString p3708 = QStringLiteral("860000000000029");

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        EditorFixture::registerScreens();
        selectDemoWatch(p3708);
    }
    // The editor closes before the app is torn down, and the empty date drops the fixed time set
    // by aTapLeavesTheSavedTime, which would otherwise carry over into the next test.
    void cleanup()
    {
        mEditor.close();
        mWindow.dropKeyWindow();
        QZ_Clock::setFixedNow({});
        mApp.tearDown();
    }

    void otherWatchesAnswerKeepsSaveOff()
    {
        // An empty list sends no reply, so the query stays open and the screen busy until this
        // test pushes the answer itself.
        mApp.server.on("Q_ALARM_RING", [](const DevServerFrame &) { return QByteArrayList(); });
        auto *screen = mEditor.open<QZ_AlarmViewController>("QZ_AlarmViewController");
        QVERIFY(mApp.server.waitForWord("Q_ALARM_RING"));
        QVERIFY(screen->isBusy());
        QVERIFY(screen->mAddBtn()->isVisible());

        // Another watch's push leaves this screen as it was.
        mApp.simulation->settings().push("P_ALARM_RING", vq71);
        QVERIFY(mApp.waitForRead("P_ALARM_RING"));
        QCOMPARE(screen->mSetArr().count(), 0);
        QVERIFY(screen->mAddBtn()->isVisible());
        QVERIFY(!screen->saveButton()->isEnabled());
        // The action is called directly because a disabled button takes no click; it must refuse
        // by itself, so that no S_ALARM_RING goes out before the answer.
        screen->setAlarmAction();
        QCOMPARE(mApp.server.countOf("S_ALARM_RING"), 0);

        // The query's own answer holds no alarm of this watch: the default may now be saved.
        mApp.server.push(R"(R_Q_ALARM_RING&0&1&[{"imei":"860000000000011","ars":[]}])");
        QVERIFY(mApp.waitForRead("R_Q_ALARM_RING"));
        QVERIFY(!screen->isBusy());
        QVERIFY(screen->saveButton()->isEnabled());
        QVERIFY(!screen->mAddBtn()->isVisible());
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_ALARM_RING"));
        // The default alarm rings at 0600 on seven days with ringType 3. The expected keys stand
        // in alphabetical order, the order in which Qt's JSON objects keep them.
        QCOMPARE(lastJsonOf(mApp.server, "S_ALARM_RING"),
                 R"({"ars":[{"enabled":true,"ringType":3,"time":"0600","week":"1111111"}],"imei":"860000000000029"})");
    }

    // The loaded list and the guardian's edits stay through other watches' pushes; this watch's
    // own push replaces them.
    void pushesOfOtherWatchesLeaveTheList()
    {
        // The reply repeats the request's field 1 as its own third field, which ties it to the
        // query, and carries one alarm at 0630 for this watch.
        mApp.server.on("Q_ALARM_RING", [](const DevServerFrame &request) {
            return QByteArrayList{"R_Q_ALARM_RING&0&" + request.field(1).toUtf8()
                                  + R"(&[{"imei":"860000000000029","ars":[{"enabled":true,"time":"0630","ringType":1,"week":"1111100"}]}])"};
        });
        auto *screen = mEditor.open<QZ_AlarmViewController>("QZ_AlarmViewController");
        QVERIFY(mApp.waitForRead("R_Q_ALARM_RING"));
        QCOMPARE(screen->cellForRow(0)->mAlarmTimeBtn()->text(), "06:30");
        QVERIFY(screen->saveButton()->isEnabled());

        // The number given to waitForRead is the total of frames read under that word so far: this
        // push is the first, the simulation's the second and this watch's own the third.
        mApp.server.push(R"(P_ALARM_RING&[{"imei":"860000000000011","ars":[{"enabled":false,"time":"0715","ringType":3,"week":"0000011"}]}])");
        QVERIFY(mApp.waitForRead("P_ALARM_RING"));
        mApp.simulation->settings().push("P_ALARM_RING", vq71);
        QVERIFY(mApp.waitForRead("P_ALARM_RING", 2));
        QCOMPARE(screen->mSetArr().count(), 1);
        QCOMPARE(screen->mSetArr().alarm(0).value("time").toString(), "0630");
        QCOMPARE(screen->cellForRow(0)->mAlarmTimeBtn()->text(), "06:30");
        QVERIFY(screen->saveButton()->isEnabled());

        // An own push wins over what is loaded, so row 0 goes from 06:30 to 07:00.
        mApp.server.push(R"(P_ALARM_RING&[{"imei":"860000000000029","ars":[{"enabled":true,"time":"0700","ringType":1,"week":"1111111"}]}])");
        QVERIFY(mApp.waitForRead("P_ALARM_RING", 3));
        QCOMPARE(screen->cellForRow(0)->mAlarmTimeBtn()->text(), "07:00");
    }

    // Two edits are made: the time from 06:30 to 07:15 and the switch from on to off. The request
    // must carry them as 0715 and false, while ringType 1, week 1111100 and snooze 5 go back as
    // the answer gave them.
    void editedSaveKeepsRingTypeAndUnknownKeys()
    {
        mApp.server.on("Q_ALARM_RING", [](const DevServerFrame &request) {
            return QByteArrayList{"R_Q_ALARM_RING&0&" + request.field(1).toUtf8()
                                  + R"(&[{"imei":"860000000000029","ars":[{"enabled":true,"time":"0630","ringType":1,"week":"1111100","snooze":5}]}])"};
        });
        auto *screen = mEditor.open<QZ_AlarmViewController>("QZ_AlarmViewController");
        QVERIFY(mApp.waitForRead("R_Q_ALARM_RING"));
        QCOMPARE(screen->cellForRow(0)->mAlarmTimeBtn()->text(), "06:30");
        screen->cellForRow(0)->mAlarmTimeBtn()->click();
        EditorFixture::finishSlide();
        EditorFixture::turn(screen->timePanel(), QTime(7, 15));
        screen->cellForRow(0)->mEnableSwitch()->click();
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_ALARM_RING"));
        QCOMPARE(lastJsonOf(mApp.server, "S_ALARM_RING"),
                 R"({"ars":[{"enabled":false,"ringType":1,"snooze":5,"time":"0715","week":"1111100"}],"imei":"860000000000029"})");
        QVERIFY(mApp.waitForRead("R_S_ALARM_RING"));
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        // After the success toast the screen leaves by itself once kBackDelayMsecs have passed;
        // advancing the timing by that much lets the test see it close without a real wait.
        QZ_Timing::advance(QZ_AlarmViewController::kBackDelayMsecs);
        QVERIFY(!mEditor.isOpen());
    }

    // The picker opens at the alarm's time whatever the clock says: closed without a turn, the
    // alarm goes back as the watch gave it.
    void aTapLeavesTheSavedTime_data()
    {
        QTest::addColumn<QTime>("clock");
        QTest::newRow("clock an hour after the alarm") << QTime(7, 54);
        QTest::newRow("clock at midnight") << QTime(0, 0);
        QTest::newRow("clock at the day's last minute") << QTime(23, 59);
    }
    void aTapLeavesTheSavedTime()
    {
        QFETCH(QTime, clock);
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), clock));
        mWindow.showKeyWindow();
        // This alarm comes without a ringType, and the request at the end must lack it too: a
        // missing key is not filled in from the default alarm.
        mApp.server.on("Q_ALARM_RING", [](const DevServerFrame &request) {
            return QByteArrayList{"R_Q_ALARM_RING&0&" + request.field(1).toUtf8()
                                  + R"(&[{"imei":"860000000000029","ars":[{"enabled":true,"time":"0630","week":"1111100"}]}])"};
        });
        auto *screen = mEditor.open<QZ_AlarmViewController>("QZ_AlarmViewController");
        QVERIFY(mApp.waitForRead("R_Q_ALARM_RING"));
        QTRY_VERIFY(screen->saveButton()->isEnabled());
        QPushButton *time = screen->cellForRow(0)->mAlarmTimeBtn();
        QTRY_VERIFY(time->isVisible()); // the rows are shown once the window has laid them out
        WindowInput::tap(time);
        EditorFixture::finishSlide();
        QVERIFY(screen->timePanel());
        // The picker has to start at the alarm's 6:30 and not at the fixed clock, or closing it
        // could save a time nobody chose.
        QCOMPARE(screen->timePanel()->time(), QTime(6, 30));
        QCOMPARE(screen->cellForRow(0)->mAlarmTimeBtn()->text(), "06:30");
        WindowInput::tap(screen->timePanel()->closeButton());
        EditorFixture::finishSlide();
        WindowInput::tap(screen->saveButton());
        QVERIFY(mApp.server.waitForWord("S_ALARM_RING"));
        QCOMPARE(lastJsonOf(mApp.server, "S_ALARM_RING"),
                 R"({"ars":[{"enabled":true,"time":"0630","week":"1111100"}],"imei":"860000000000029"})");
    }

    // One panel at a time: the time picker sends the weekday sheet and its dim away, and the
    // sheet the picker.
    void theTimePickerAndTheWeekdaySheetTakeTurns()
    {
        auto *screen = mEditor.open<QZ_AlarmViewController>("QZ_AlarmViewController");
        QVERIFY(mApp.waitForRead("R_Q_ALARM_RING"));
        QZ_AlarmTableViewCell *alarm = screen->cellForRow(0);
        QVERIFY(alarm);
        QTest::mouseClick(alarm->mRepeatTimeBtn(), Qt::LeftButton);
        auto *dim = screen->findChild<QWidget *>(QStringLiteral("sheetBackdrop"));
        QVERIFY(dim && dim->isVisible());

        QTest::mouseClick(alarm->mAlarmTimeBtn(), Qt::LeftButton);
        QVERIFY(screen->timePanel());
        QVERIFY(!dim->isVisible());
        EditorFixture::finishSlide();

        QTest::mouseClick(alarm->mRepeatTimeBtn(), Qt::LeftButton);
        QVERIFY(dim->isVisible());
        EditorFixture::finishSlide();
        // The picker may leave some time after the sheet has opened, so its absence is polled,
        // while the dim is checked at once.
        QTRY_VERIFY(!screen->timePanel());
    }

    // The sheet's signal is emitted with an empty selection instead of clicking its rows, and the
    // stored week becomes 0000000. Reopening with the same argument then gives seven checked rows,
    // so a week without days is not shown as an empty selection.
    void noDayIsSentAndReopensWithEveryDay()
    {
        auto *screen = mEditor.open<QZ_AlarmViewController>("QZ_AlarmViewController");
        QVERIFY(mApp.waitForRead("R_Q_ALARM_RING"));
        screen->selectRepeatTimeAction(200);
        emit screen->mSelectRepeatView()->medicationRemindActionSheetAddButtonDelegateAction({});
        QCOMPARE(screen->mSetArr().alarm(0).value("week").toString(), "0000000");
        screen->selectRepeatTimeAction(200);
        QCOMPARE(screen->mSelectRepeatView()->checkRowArray().size(), 7);
    }
};

QZ_TEST_REGISTER(TstAlarmScreen)
#include "tst_alarmscreen.moc"
