/*
 * Checks the sedentary reminder from its creation by function id to its closing after a confirmed
 * save, and the interval slider on its own without a screen. open() waits for the M_QS_YN query
 * and the end of the busy state, so tests start from the watch's own settings. A save sends
 * M_SLS_YN and keeps the screen busy until an AM_SLS_YN naming the same watch is read. init()
 * selects the vq71 after the login, and the expected requests carry its number.
 */
#include "EditorFixture.h"
#include "QZTest.h"
#include "QZLL_HealthyViewController.h"
#include "QZLL_SitAlarmViewController.h"
#include "QZLL_SitIntervalSlider.h"

#include <QButtonGroup>

// The health screen and the sedentary reminder, opened by their function ids, against the
// simulated device server: the interval slider's snapping, the window check, and the save reply
// matched to its watch.
class TstSitAlarmScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    EditorFixture mEditor;
    const QString vq71 = QStringLiteral("860000000000011");

    // Gives nullptr when the query or its answer does not come in time. The server's log is not
    // emptied here, so a test that counts words has to clear it itself, as window() does.
    QZLL_SitAlarmViewController *open()
    {
        auto *screen = mEditor.open<QZLL_SitAlarmViewController>("QZLL_SitAlarmViewController");
        return mApp.server.waitForWord("M_QS_YN") && QTest::qWaitFor([screen] { return !screen->isBusy(); }, QZTest::kEventMsecs) ? screen : nullptr;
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
    void cleanup()
    {
        mEditor.close();
        mApp.tearDown();
    }

    void functionIdsOpenBothScreens()
    {
        QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
        const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
        // The unique_ptrs own the created screens and delete them at the end of the test. A screen
        // of the wrong class shows up as a null qobject_cast.
        std::unique_ptr<QZ_BaseViewController> health(screens.createFunctionScreen(QZ_FunctionId::Health, device));
        std::unique_ptr<QZ_BaseViewController> sit(screens.createFunctionScreen(QZ_FunctionId::SitAlarm, device));
        QVERIFY(qobject_cast<QZLL_HealthyViewController *>(health.get()));
        QVERIFY(qobject_cast<QZLL_SitAlarmViewController *>(sit.get()));
        // No fixture opens this screen, so its view is loaded by hand before the title and the
        // segments are read.
        health->loadViewIfNeeded();
        QCOMPARE(health->title(), "健康");
        QCOMPARE(qobject_cast<QZLL_HealthyViewController *>(health.get())->mSegHealthy()->checkedId(), 0);
    }

    // Six stops on a track from 0 to 285 stand 57 apart, and half a step is 28.5. So 28 falls back
    // to 0, 30 goes on to 57, and 400 is held at the last stop, index 5 at 285.
    void releaseSnapsToTheNearerStop_data()
    {
        QTest::addColumn<int>("releasedAt");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("thumb");
        QTest::newRow("28: not over half a step") << 28 << 0 << 0;
        QTest::newRow("30: over half a step") << 30 << 1 << 57;
        QTest::newRow("beyond the track") << 400 << 5 << 285;
    }
    void releaseSnapsToTheNearerStop()
    {
        QFETCH(int, releasedAt);
        QFETCH(int, choice);
        QFETCH(int, thumb);
        QZLL_SitIntervalSlider slider({"10", "20", "30", "40", "50", "60"});
        slider.touchEndedAt(releasedAt);
        QCOMPARE(slider.selectedIndex(), choice);
        QCOMPARE(slider.thumbCenter(), thumb);
        slider.touchEndedAt(std::nullopt); // outside: snaps where it stands
        QCOMPARE(slider.selectedIndex(), choice);
    }

    void answerOfSixtyPutsTheThumbAtTheEnd()
    {
        QZLL_SitAlarmViewController *screen = open();
        QVERIFY(screen);
        QVERIFY(!screen->isBusy());
        // Index 5 is the sixth choice, 60, and its stop lies at 5 * 57 = 285.
        QCOMPARE(screen->mSelectUseIndex(), 5);
        QCOMPARE(screen->intervalSlider()->thumbCenter(), 285);
        QCOMPARE(screen->mStartTimeBtn()->text(), "09:00");
        QCOMPARE(screen->mRepeatTimeStr(), "1111100");
        QVERIFY(screen->saveButton()->isEnabled());
    }

    void window_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<bool>("sent");
        QTest::newRow("08:00-08:00 refused") << QTime(8, 0) << QTime(8, 0) << false;
        QTest::newRow("00:00-23:59 accepted") << QTime(0, 0) << QTime(23, 59) << true;
    }
    // Sets both ends through the panel and saves. An empty window must bring one alert and no
    // request, while the widest one, 00:00 to 23:59, must go through.
    void window()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(bool, sent);
        QZLL_SitAlarmViewController *screen = open();
        QVERIFY(screen);
        mApp.server.clearReceived();
        screen->mStartTimeBtn()->click();
        EditorFixture::turn(screen->timePanel(), start);
        // Closes the panel and lets its slide finish before the end button opens it again. The
        // save further down is made with the panel still up.
        screen->closeDatePickerAction();
        EditorFixture::finishSlide();
        screen->mEndTimeBtn()->click();
        EditorFixture::turn(screen->timePanel(), end);
        screen->saveButton()->click();
        if (!sent) {
            QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|请设置有效的时间段"});
            QCOMPARE(mApp.server.countOf("M_SLS_YN"), 0);
            return;
        }
        QVERIFY(mApp.server.waitForWord("M_SLS_YN"));
        // Times are sent as four digits with their leading zeros, so midnight is 0000. The
        // interval is sent as its value 60, not as the index 5 of the choice.
        QCOMPARE(lastJsonOf(mApp.server, "M_SLS_YN"),
                 R"({"imei":"860000000000011","sitHourEnable":false,"sitHourEndTime":"2359","sitHourInterval":60,)"
                 R"("sitHourStartTime":"0000","sitHourWeek":"1111100"})");
    }

    void saveReplyIsMatchedToItsWatch()
    {
        QZLL_SitAlarmViewController *screen = open();
        QVERIFY(screen);
        // Makes the server leave the save unanswered, so the screen stays busy until the test
        // pushes the replies itself.
        mApp.server.on("M_SLS_YN", [](const DevServerFrame &) { return QByteArrayList(); });
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("M_SLS_YN"));
        QVERIFY(screen->isBusy());
        // A success for another watch must neither end the busy state nor start the return, so
        // even the full delay leaves the screen open.
        mApp.server.push("AM_SLS_YN&0&860000000000029&&设置成功");
        QVERIFY(mApp.waitForRead("AM_SLS_YN"));
        QZ_Timing::advance(QZLL_SitAlarmViewController::kBackDelayMsecs);
        QVERIFY(mEditor.isOpen());
        QVERIFY(screen->isBusy());

        mApp.server.push("AM_SLS_YN&0&860000000000011&&设置成功");
        // Asks for the second frame with this word, because the first was already read and would
        // satisfy a plain wait at once.
        QVERIFY(mApp.waitForRead("AM_SLS_YN", 2));
        QVERIFY(!screen->isBusy());
        // Stops one millisecond short and then adds it, which ties the return to the exact delay
        // after the matching reply.
        QZ_Timing::advance(QZLL_SitAlarmViewController::kBackDelayMsecs - 1);
        QVERIFY(mEditor.isOpen());
        QZ_Timing::advance(1);
        QVERIFY(!mEditor.isOpen());
    }
};

QZ_TEST_REGISTER(TstSitAlarmScreen)
#include "tst_sitalarmscreen.moc"
