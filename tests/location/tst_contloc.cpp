/*
 * Drives the continuous-location screen and checks what reaches the simulated server, what is
 * cached in the device settings and what is shown. The save tests select a watch, open the screen,
 * change its controls and call saveAction(), then follow the chain in its order: the question if
 * there is one, the switch command, its answer, the work mode, the toast and the delayed step
 * back. Other tests look at how a record fills the controls and at the slider. The tests share
 * mApp and mFixture, so init() and cleanup() set up and take down the world around each run.
 */
#include "AppOnDemoWorld.h"
#include "GVXMedicationRemindActionSheetView.h"
#include "LocationScreenFixture.h"
#include "QZTest.h"
#include "QZ_ContLocInterval.h"
#include "QZ_ContLocIntervalSlider.h"
#include "QZ_ContLocViewController.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_WorkModeRecord.h"

#include <QLabel>
#include <QPushButton>

// Continuous location against the simulated server with the demo world: the save chain (switch
// command, then the work mode in the weekly or the plain form), the switch-off question, and the
// weekly form's record.
class TstContLoc : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    LocationScreenFixture<QZ_ContLocViewController> mFixture;
    const QString vq71 = QStringLiteral("860000000000011");  // weekly work mode
    const QString p3708 = QStringLiteral("860000000000029"); // weekly, switched off without the question
    const QString vq18w = QStringLiteral("860000000000045"); // plain work mode

    // Opens the screen on the watch; a weekly watch opened without a record waits for its query.
    QZ_ContLocViewController *openOn(const QString &imei, const QVariantMap &record = {})
    {
        selectWatch(imei);
        auto *screen = new QZ_ContLocViewController;
        screen->setMWorkmodeDic(record);
        // Counted before the screen opens, because opening sends the query. A count taken later
        // could already include the reply, and waiting for one more would time out.
        const int queries = int(mApp.readWords.count("R_Q_WORK_MODE_HV"));
        mFixture.open(screen);
        // QVERIFY leaves its function with a plain return, so it does not fit a helper that
        // returns a pointer. A timeout is passed on as nullptr instead, and the callers check for
        // it.
        if (screen->isWeekly() && record.isEmpty() && !mApp.waitForRead("R_Q_WORK_MODE_HV", queries + 1))
            return nullptr;
        // What opening caused is dropped here, so that a later countOf("CMD") or alertTexts() sees
        // just the effects of the save.
        mApp.server.clearReceived();
        mApp.notifier.clear();
        return screen;
    }
    // Searches from the newest frame back, so a word sent twice gives its latest body. The body is
    // field 2 read as JSON. An empty map means that the word was not received.
    QVariantMap lastBodyOf(const QString &word) const
    {
        const QList<DevServerFrame> frames = mApp.server.receivedFrames();
        for (auto it = frames.crbegin(); it != frames.crend(); ++it)
            if (it->word() == word)
                return QZ_SocketCommandSupport::decodeJson(it->field(2, true)).toMap();
        return {};
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    // Qt Test runs init() and cleanup() around each data row as well, so each row of a table
    // starts with its own login.
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
    }
    void cleanup()
    {
        // The screen closes while the world it was opened in is still up.
        mFixture.close();
        mApp.tearDown();
    }

    void saveChain_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("cachedOn");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QVariantMap>("record"); // handed in as the settings hub does
        QTest::addColumn<int>("answer");          // the button pressed on the switch-off question, -1: none asked
        QTest::addColumn<QString>("sent");        // the switch command's sub-command
        QTest::addColumn<QString>("workMode");    // the work-mode word that follows, empty: none
        QTest::addColumn<bool>("sentOn");         // the switch state the chain carries

        // 600 seconds are 10 minutes, which is stop 2. The last row chooses that same stop, so its
        // save ends after the switch command and sends no work mode.
        const QVariantMap plain{{"imei", "860000000000045"}, {"mode", 1}, {"interval", 600}};
        QTest::newRow("weekly, switched on") << vq71 << false << true << 1 << QVariantMap() << -1 << "wzgz*kq" << "S_WORK_MODE_HV" << true;
        QTest::newRow("weekly, switched off, 确定") << vq71 << true << false << 1 << QVariantMap() << 1 << "wzgz*gb" << "S_WORK_MODE_HV" << false;
        // Button 0 does not abandon the save: the switch goes back on, the command for on is sent
        // and the chosen stop 3 is still stored.
        QTest::newRow("weekly, 取消 keeps it on") << vq71 << true << false << 3 << QVariantMap() << 0 << "wzgz*kq" << "S_WORK_MODE_HV" << true;
        // The question belongs to the change from on to off. A switch that was already off when
        // the screen opened is saved without it.
        QTest::newRow("weekly, already off, no question") << vq71 << false << false << 0 << QVariantMap() << -1 << "wzgz*gb" << "S_WORK_MODE_HV" << false;
        QTest::newRow("p3708 switched off without the question") << p3708 << true << false << 4 << QVariantMap() << -1 << "wzgz*gb" << "S_WORK_MODE_HV" << false;
        QTest::newRow("older watch, no record") << vq18w << false << true << 3 << QVariantMap() << -1 << "wzgz*kq" << "S_WORK_MODE" << true;
        QTest::newRow("older watch, interval unchanged: toast only") << vq18w << false << true << 2 << plain << -1 << "wzgz*kq" << "" << true;
    }
    void saveChain()
    {
        QFETCH(QString, imei);
        QFETCH(bool, cachedOn);
        QFETCH(bool, switchOn);
        QFETCH(int, stop);
        QFETCH(QVariantMap, record);
        QFETCH(int, answer);
        QFETCH(QString, sent);
        QFETCH(QString, workMode);
        QFETCH(bool, sentOn);

        // The screen takes its first switch state from this cached setting, so it must be written
        // before openOn().
        cacheSetting(imei, "locSwh", cachedOn ? "1" : "0");
        QZ_ContLocViewController *screen = openOn(imei, record);
        QVERIFY(screen);
        QCOMPARE(screen->mContLocSwitch()->isChecked(), cachedOn);
        screen->mContLocSwitch()->setChecked(switchOn);
        screen->chooseStop(stop);
        // saveAction() is called directly and bypasses the button, so the button's state needs a
        // check of its own.
        QVERIFY(screen->saveButton()->isEnabled());
        screen->saveAction();

        const QStringList alerts = mApp.alertTexts();
        if (answer < 0) {
            QVERIFY(alerts.isEmpty());
        } else {
            QCOMPARE(alerts, QStringList{"温馨提示|关闭连续定位会影响家校提醒,电子栅栏和常用位置功能,确定关闭吗?"});
            // Nothing may be sent while the question is open. The chain starts with the answer,
            // whichever of the two buttons is pressed.
            QCOMPARE(mApp.server.countOf("CMD"), 0);
            QVERIFY(mApp.notifier.pressAlertButton(answer));
        }
        QVERIFY(mApp.server.waitForWord("CMD"));
        // In the first row this is vq*wzgz*kq*860000000000011*. Giving both values to one arg()
        // call fills the two places in a single pass.
        QCOMPARE(mApp.server.receivedFrames().last().field(3, true), QStringLiteral("vq*%1*%2*").arg(sent, imei));
        QCOMPARE(screen->mContLocSwitch()->isChecked(), sentOn);
        // The cached switch is compared once this word has been read, so the check does not race
        // the server's answer.
        QVERIFY(mApp.waitForRead("ACM"));
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, "locSwh").value("value").toString(), sentOn ? "1" : "0");

        if (workMode.isEmpty()) {
            QCOMPARE(mApp.server.countOf("S_WORK_MODE") + mApp.server.countOf("S_WORK_MODE_HV"), 0);
        } else {
            // The reply is named after the request with R_ in front. Once it has been read, the
            // request is among the received frames and lastBodyOf() can find it.
            QVERIFY(mApp.waitForRead("R_" + workMode));
            const QVariantMap body = lastBodyOf(workMode);
            QCOMPARE(body.value("imei").toString(), imei);
            // Stops are counted in minutes and sent in seconds: stop 3 is 20 minutes and has to
            // arrive as 1200.
            QCOMPARE(body.value("interval").toInt(), QZ_ContLocInterval::minutes(stop) * 60);
            if (workMode == QLatin1String("S_WORK_MODE_HV")) {
                QCOMPARE(body.value("intervalEnabled").toBool(), sentOn);
                const QVariantMap range = body.value("intervalRange").toList().value(0).toMap();
                // The demo world's range and days, sent back as the watch holds them.
                QCOMPARE(range.value("range").toString(), QStringLiteral("00001100"));
                QCOMPARE(range.value("week").toString(), QStringLiteral("1111111"));
                QVERIFY(!body.contains("lut") && !body.contains("id"));
                QCOMPARE(body.value("sleepStartTime").toString(), QStringLiteral("2200"));
            }
            QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, "locInterval").value("value").toString(),
                     QZ_ContLocInterval::stops().at(stop));
        }
        QCOMPARE(shownToasts(), QStringList{"设置成功"});
        QVERIFY(!mFixture.wentBack());
        // The step back is delayed. Time is moved on by the delay itself, and the check just
        // before proves that the screen did not leave early.
        QZ_Timing::advance(QZ_WorkModeRecord::kBackDelayMsecs);
        QVERIFY(mFixture.wentBack());
    }

    void noWeekdayAsksForOne()
    {
        QZ_ContLocViewController *screen = openOn(vq71);
        QVERIFY(screen);
        screen->mContLocSwitch()->setChecked(true);
        screen->selectRepeatWeek();
        QVERIFY(screen->mSelectRepeatView());
        // An empty choice of days becomes seven zeros, one for each weekday, and the save stops at
        // the alert.
        screen->medicationRemindActionSheetAddButtonDelegateAction({});
        QCOMPARE(screen->mRepeatWeekStr(), QStringLiteral("0000000"));
        screen->saveAction();
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|请选择重复周期"});
        // That nothing was sent can be shown only by waiting a while, here 200 ms.
        QVERIFY(!mApp.server.waitForWord("CMD", 200));
    }

    void weeklySaveWaitsForTheRecord()
    {
        // Returning no frames leaves the query unanswered, which keeps the screen busy until the
        // test pushes the record itself.
        mApp.server.on("Q_WORK_MODE_HV", [](const DevServerFrame &) { return QByteArrayList(); });
        selectWatch(vq71);
        const int replies = int(mApp.readWords.count("R_Q_WORK_MODE_HV"));
        auto *screen = mFixture.open(new QZ_ContLocViewController);
        QVERIFY(mApp.server.waitForWord("Q_WORK_MODE_HV"));
        QVERIFY(screen->isBusy());
        QVERIFY(!screen->saveButton()->isEnabled());
        // The pushed reply repeats field 1 of the query. The last frame is taken to be that query,
        // so no other frame may arrive between the wait and this line.
        const QByteArray echo = mApp.server.receivedFrames().last().field(1).toUtf8();
        mApp.server.push("R_Q_WORK_MODE_HV&0&" + echo
                         + "&[{\"imei\":\"860000000000011\",\"mode\":2,\"interval\":1200,\"intervalEnabled\":true,"
                           "\"intervalRange\":[{\"enable\":true,\"no\":1,\"range\":\"06301830\",\"week\":\"1111100\"}]}]");
        QVERIFY(mApp.waitForRead("R_Q_WORK_MODE_HV", replies + 1));
        QVERIFY(!screen->isBusy());
        QVERIFY(screen->saveButton()->isEnabled());
        // The 1200 seconds of the record are 20 minutes, stop 3. Its range 06301830 is split into
        // the two button texts, 06:30 and 18:30.
        QCOMPARE(screen->mNewValueIndex(), 3);
        QCOMPARE(screen->mBeginTimeBtn()->text(), QStringLiteral("06:30"));
        QCOMPARE(screen->mEndTimeBtn()->text(), QStringLiteral("18:30"));
        QCOMPARE(screen->mRepeatWeekStr(), QStringLiteral("1111100"));
        QCOMPARE(screen->mDescripeLabe()->text(), QStringLiteral("设置手表每20分钟上传一次位置数据"));
    }

    void intervalOfTheRecord_data()
    {
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<QString>("description");
        // 900 seconds are 15 minutes, which lies between the stops of 10 and 20 but falls back to
        // 3 and not to a neighbour. 300 seconds are 5 minutes and match a stop.
        QTest::newRow("900 is no stop: 3 minutes") << QVariant(900) << "设置手表每3分钟上传一次位置数据";
        QTest::newRow("300") << QVariant(300) << "设置手表每5分钟上传一次位置数据";
    }
    void intervalOfTheRecord()
    {
        QFETCH(QVariant, interval);
        QZ_ContLocViewController *screen = openOn(vq18w, {{"imei", vq18w}, {"interval", interval}});
        QVERIFY(screen);
        QTEST(screen->mDescripeLabe()->text(), "description");
    }

    void dragSnapsToTheNearestStop()
    {
        QZ_ContLocViewController *screen = openOn(vq18w);
        QVERIFY(screen);
        QZ_ContLocIntervalSlider *slider = screen->intervalSlider();
        const QRect track = slider->trackRect();
        // The track less 15 is cut into four gaps. On a track 315 wide a gap is 75, and the drag
        // ends at 150 + 25 = 175, nearer to stop 2 at 150 than to stop 3 at 225.
        const int step = (track.width() - 15) / 4;
        const QPoint start(track.left() + 2, track.center().y());
        QTest::mousePress(slider, Qt::LeftButton, {}, start);
        // A move event has no button of its own. The left button is passed in the set of held
        // buttons, which is what makes the move a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(track.left() + 2 * step + step / 3, track.center().y()),
                         slider->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(slider, &move);
        // Released below the track: the mark snaps to the stop it was nearest.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(track.left() + 2 * step + step / 3, track.bottom() + 40));
        QCOMPARE(screen->mNewValueIndex(), 2);
        QCOMPARE(slider->mark()->x(), track.left() + int(QZ_ContLocInterval::stopPosition(2, track.width())));
        QCOMPARE(screen->mDescripeLabe()->text(), QStringLiteral("设置手表每10分钟上传一次位置数据"));
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included in that same file, hence the
// include at the end.
QZ_TEST_REGISTER(TstContLoc)
#include "tst_contloc.moc"
