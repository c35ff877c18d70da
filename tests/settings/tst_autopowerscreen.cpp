/*
 * Exercises the automatic-power screen in its two ways of opening: with a record handed over as
 * mSettingInfo, and without one, where it asks the server by MQ_AUTO_POWER before it can save. The
 * tests edit days through the sheet's signal and times through the picker, then press save and
 * look at the alert or the S_AUTO_POWER request. The checks on days and times apply while the
 * switch is on; switched off, the same values are sent as they are.
 */
#include "EditorFixture.h"
#include "QZTest.h"
#include "QZ_AutoPowerViewController.h"

// The automatic-power screen on the vq71 against the simulated device server: the checks while
// switched on, the record sent, newer records from pushes, and "保存" only once this watch's record
// or its answer that it has none is in.
class TstAutoPowerScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    EditorFixture mEditor;
    const QString vq71 = QStringLiteral("860000000000011");
    const QString p3708 = QStringLiteral("860000000000029");

    // The vq71's record comes straight from the simulation's state. It holds 07:00 for power-on,
    // 22:00 for shutdown, every day and the switch off, values the tests below count on.
    QZ_AutoPowerViewController *openWithRecord()
    {
        const QVariantMap record = mApp.simulation->settings().state(vq71).value("autoPower").toMap();
        return mEditor.open<QZ_AutoPowerViewController>("QZ_AutoPowerViewController", {{"mSettingInfo", record}});
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        EditorFixture::registerScreens();
        selectDemoWatch(vq71);
        // Frames from the login are dropped, so waits and counts in a test see its own requests.
        mApp.server.clearReceived();
    }
    void cleanup()
    {
        mEditor.close();
        mApp.tearDown();
    }

    void switchedOnChecks_data()
    {
        QTest::addColumn<bool>("noDay");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no day") << true << "温馨提示|请选择重复周期";
        QTest::newRow("equal times") << false << "温馨提示|时间无效,请重新设置";
    }
    void switchedOnChecks()
    {
        QFETCH(bool, noDay);
        QFETCH(QString, alert);
        QZ_AutoPowerViewController *screen = openWithRecord();
        // One click turns the switch on, since the record has it off.
        screen->mAutoSwitch()->click();
        if (noDay) {
            screen->selectRepeatWeek();
            emit screen->mSelectRepeatView()->medicationRemindActionSheetAddButtonDelegateAction({});
        } else {
            screen->powerTimeAction();
            // The record shuts down at 22:00, so turning the power-on time to 22:00 makes both
            // times equal.
            EditorFixture::turn(screen->timePanel(), QTime(22, 0));
        }
        screen->saveButton()->click();
        QCOMPARE(mApp.alertTexts(), QStringList{alert});
        QCOMPARE(mApp.server.countOf("S_AUTO_POWER"), 0);
    }

    void switchedOffSendsEnableZero()
    {
        QZ_AutoPowerViewController *screen = openWithRecord();
        QCOMPARE(screen->mPowerTimeBtn()->text(), "07:00");
        QCOMPARE(screen->mRepeatTimeLabel()->text(), "每天");
        // No day is chosen here either, but with the switch off the day check does not apply and
        // the week goes out as 0000000.
        screen->selectRepeatWeek();
        emit screen->mSelectRepeatView()->medicationRemindActionSheetAddButtonDelegateAction({});
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_AUTO_POWER"));
        QCOMPARE(lastJsonOf(mApp.server, "S_AUTO_POWER"),
                 R"({"bootTime":"0700","enable":0,"imei":"860000000000011","shutdownTime":"2200","week":"0000000"})");
        QVERIFY(mApp.waitForRead("R_S_AUTO_POWER"));
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QZ_Timing::advance(QZ_AutoPowerViewController::kBackDelayMsecs);
        QVERIFY(!mEditor.isOpen());
    }

    void pushOfAnotherWatchChangesNothing()
    {
        QZ_AutoPowerViewController *screen = openWithRecord();
        // 21:30 is an edit not yet saved: it survives the other watch's push and gives way to the
        // record's 22:00 when this watch's own push arrives.
        screen->shutdownTimeAction();
        EditorFixture::turn(screen->timePanel(), QTime(21, 30));
        mApp.simulation->settings().push("P_AUTO_POWER", p3708);
        QVERIFY(mApp.waitForRead("P_AUTO_POWER"));
        QCOMPARE(screen->mShutdownTimeBtn()->text(), "21:30");
        mApp.simulation->settings().push("P_AUTO_POWER", vq71);
        QVERIFY(mApp.waitForRead("P_AUTO_POWER", 2));
        QCOMPARE(screen->mShutdownTimeBtn()->text(), "22:00");
    }

    void ownAnswerWithoutARecordAllowsTheDefaults()
    {
        mApp.server.on("MQ_AUTO_POWER", [](const DevServerFrame &) { return QByteArrayList(); });
        QZ_AutoPowerViewController *screen = mEditor.open<QZ_AutoPowerViewController>("QZ_AutoPowerViewController");
        QVERIFY(mApp.server.waitForWord("MQ_AUTO_POWER"));
        QVERIFY(!screen->saveButton()->isEnabled());
        mApp.simulation->settings().push("P_AUTO_POWER", p3708);
        QVERIFY(mApp.waitForRead("P_AUTO_POWER"));
        QVERIFY(!screen->saveButton()->isEnabled());

        // Status 0 with an empty body is the answer that there is no record. The p3708's push
        // above left saving off, so it is this answer that turns it on.
        mApp.server.push("R_MQ_AUTO_POWER&0&1&");
        QVERIFY(mApp.waitForRead("R_MQ_AUTO_POWER"));
        QVERIFY(screen->saveButton()->isEnabled());
        QVERIFY(!screen->isBusy());
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_AUTO_POWER"));
        // Both default times are 0000, which the equal-times check would refuse with the switch
        // on; with enable 0 they are sent.
        QCOMPARE(lastJsonOf(mApp.server, "S_AUTO_POWER"),
                 R"({"bootTime":"0000","enable":0,"imei":"860000000000011","shutdownTime":"0000","week":"1111111"})");
    }
};

QZ_TEST_REGISTER(TstAutoPowerScreen)
#include "tst_autopowerscreen.moc"
