/*
 * Tests the editing of a sleep period that is part of a larger work-mode record: which fields
 * change, which are kept and which are taken out before sending. The screen is reached through the
 * hub's row, opened with a record in mWorkmodeDic, or opened without one so that it has to ask the
 * server. A save sends S_WORK_MODE_HV, and its reply leads to the cache, the toast and the delayed
 * return to the hub, which then queries again.
 */
#include "EditorFixture.h"
#include "QZTest.h"
#include "QZ_SetSleepPeriodViewController.h"
#include "QZ_SettingId.h"

// The sleep-period screen on the vq71 (weekly work mode) against the simulated device server:
// reached through the hub's row, it sends the whole work-mode record back with the sleep fields
// replaced, caches the period and the hub's row shows it.
class TstSleepPeriodScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    HubFixture mHub;
    EditorFixture mEditor;
    const QString vq71 = QStringLiteral("860000000000011");

    // Counts the replies read so far and waits for one more, so an answer from before the hub
    // opened cannot pass for the hub's own. The result is nullptr when no reply comes or when
    // another screen ends up on top.
    QZ_SetSleepPeriodViewController *openThroughHub()
    {
        const int answers = int(mApp.readWords.count("R_Q_WORK_MODE_HV"));
        mHub.open();
        if (!mApp.waitForRead("R_Q_WORK_MODE_HV", answers + 1))
            return nullptr;
        // Finds the row by its setting id, since its section and position depend on the menu the
        // hub built for this watch.
        const QList<QList<int>> menu = mHub.hub->mFunctionIDArr();
        for (int section = 0; section < menu.size(); ++section) {
            if (menu.at(section).contains(kSettingSleepPeriod))
                mHub.hub->tableViewDidSelectRowAtIndexPath(section, int(menu.at(section).indexOf(kSettingSleepPeriod)));
        }
        mApp.server.clearReceived();
        return qobject_cast<QZ_SetSleepPeriodViewController *>(mHub.navigation->topViewController());
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        EditorFixture::registerScreens();
        selectDemoWatch(vq71);
    }
    // Closes both the editor and the hub whichever of them the test used, and sets the clock back
    // even when the test failed half way.
    void cleanup()
    {
        mEditor.close();
        mHub.close();
        QZ_Clock::setFixedNow({});
        mApp.tearDown();
    }

    void savedPeriodKeepsTheWorkModeAndShowsOnTheHub()
    {
        // The clock differs from the saved start of 22:00 on purpose: a picker that started from
        // the clock would turn the button to 23:00 and fail the second text check.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(23, 0)));
        QZ_SetSleepPeriodViewController *screen = openThroughHub();
        QVERIFY(screen);
        QCOMPARE(screen->mStartTimeBtn()->text(), "22:00");
        screen->mStartTimeBtn()->click();
        EditorFixture::finishSlide();
        // The picker opens at the saved time, not at the clock's.
        QCOMPARE(screen->mStartTimeBtn()->text(), "22:00");
        EditorFixture::turn(screen->timePanel(), QTime(23, 0));
        screen->mEndTimeBtn()->click();
        EditorFixture::turn(screen->timePanel(), QTime(7, 0));
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_WORK_MODE_HV"));
        // The request carries the whole record. Only the sleep times were edited, to 2300 and
        // 0700, and the mode, the interval and its ranges travel along with them.
        QCOMPARE(lastJsonOf(mApp.server, "S_WORK_MODE_HV"),
                 R"({"imei":"860000000000011","interval":600,"intervalEnabled":false,)"
                 R"("intervalRange":[{"enable":false,"no":1,"range":"00001100","week":"1111111"}],)"
                 R"("mode":1,"sleepEnabled":true,"sleepEndTime":"0700","sleepStartTime":"2300"})");
        QVERIFY(mApp.waitForRead("R_S_WORK_MODE_HV"));
        const QVariantMap cached = QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(vq71, "sleepPeriod");
        // The cache joins both times into one string, start first: 2300 and 0700 become 23000700.
        QCOMPARE(cached.value("value").toString(), "23000700");
        QCOMPARE(cached.value("enabled").toInt(), 1);
        QCOMPARE(toastTexts(), QStringList{"设置成功"});

        // Taken before the return, because going back makes the hub ask again. Waiting for one
        // reply more than this ensures that the row's text is read after the new answer.
        const int answers = int(mApp.readWords.count("R_Q_WORK_MODE_HV"));
        QZ_Timing::advance(QZ_SetSleepPeriodViewController::kBackDelayMsecs);
        QCOMPARE(mHub.navigation->topViewController(), mHub.hub.data());
        QVERIFY(mApp.waitForRead("R_Q_WORK_MODE_HV", answers + 1));
        QVERIFY(mHub.detailOf(kSettingSleepPeriod).contains("23:00"));
        QVERIFY(mHub.detailOf(kSettingSleepPeriod).contains("07:00"));
    }

    // Adds three bookkeeping fields to the watch's record and saves without an edit. They must be
    // gone from the request, while the stored period, 22:00 to 06:30, goes out as it was.
    void weeklyFormDropsServerBookkeeping()
    {
        QVariantMap record = mApp.simulation->settings().state(vq71).value("weeklyWorkMode").toMap();
        record.insert("id", 7);
        record.insert("lut", "20261214");
        record.insert("lastUpdatedBy", "10001");
        auto *screen = mEditor.open<QZ_SetSleepPeriodViewController>("QZ_SetSleepPeriodViewController", {{"mWorkmodeDic", record}});
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_WORK_MODE_HV"));
        const QString sent = lastJsonOf(mApp.server, "S_WORK_MODE_HV");
        QVERIFY(!sent.contains("\"id\"") && !sent.contains("lut") && !sent.contains("lastUpdatedBy"));
        QVERIFY(sent.contains(R"("sleepEndTime":"0630","sleepStartTime":"2200")"));
    }

    // With 0030 as both start and end the period has no length, so the save stops at the alert and
    // no request reaches the server.
    void equalTimesAreRefused()
    {
        const QVariantMap record{{"imei", vq71}, {"mode", 1}, {"interval", 600}, {"sleepStartTime", "0030"}, {"sleepEndTime", "0030"}};
        auto *screen = mEditor.open<QZ_SetSleepPeriodViewController>("QZ_SetSleepPeriodViewController", {{"mWorkmodeDic", record}});
        screen->saveButton()->click();
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|起始结束时间不能相同"});
        QCOMPARE(mApp.server.countOf("S_WORK_MODE_HV"), 0);
    }

    void withoutARecordAsksBeforeItSaves()
    {
        mApp.server.clearReceived();
        auto *screen = mEditor.open<QZ_SetSleepPeriodViewController>("QZ_SetSleepPeriodViewController");
        QVERIFY(!screen->saveButton()->isEnabled());
        QCOMPARE(screen->mStartTimeBtn()->text(), "00:00");
        // Calls the action directly, since click() does nothing on a disabled button. The action
        // itself must hold back the save while there is no record.
        screen->saveAction();
        QCOMPARE(mApp.server.countOf("S_WORK_MODE_HV"), 0);
        // The button becoming enabled marks the arrival of the record; the mode is then filled in
        // and the start changes from 00:00 to 22:00.
        QVERIFY(QTest::qWaitFor([screen] { return screen->saveButton()->isEnabled(); }, QZTest::kEventMsecs));
        QCOMPARE(screen->mWorkmodeDic().value("mode").toInt(), 1);
        QCOMPARE(screen->mStartTimeBtn()->text(), "22:00");
    }
};

QZ_TEST_REGISTER(TstSleepPeriodScreen)
#include "tst_sleepperiodscreen.moc"
