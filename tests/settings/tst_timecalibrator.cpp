/*
 * Checks which time a calibration sends and how the hour-mode switch follows the user, the cache
 * and the server. Two kinds of time are controlled separately: QZ_Clock supplies the time shown
 * and sent, while QZ_Timing::advance() runs the delayed return. A confirmed S_DATETIME leaves the
 * screen after that delay, whereas a confirmed S_TIME_MODE keeps it open. The switch moves at once
 * when tapped and goes back to the cached value if the server refuses.
 */
#include "HubFixture.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingSwitch.h"
#include "QZ_TimeCalibratorViewController.h"
#include "QZ_Timing.h"
#include "WatchScreenFixture.h"

#include <QPushButton>

// The time-calibration screen against the simulated server: which time it sends, the hour-mode
// switch with its refusals and pushes, and the way back after a confirmation.
class TstTimeCalibrator : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Has to stay below mApp: members are initialised in the order of declaration, and this one is
    // built from it.
    WatchScreenFixture mScreen{mApp};
    const QString vq18w = QStringLiteral("860000000000045");
    const QString p3708 = QStringLiteral("860000000000029");
    const QString vq71 = QStringLiteral("860000000000011");
    // The moment at which the screens are built. Later moments are offsets from it: 270 seconds on
    // is 09:20:00, 570 seconds on is 09:25:00.
    const QDateTime built{QDate(2026, 7, 1), QTime(9, 15, 30)};

    QZ_TimeCalibratorViewController *open(const QString &imei)
    {
        return mScreen.open<QZ_TimeCalibratorViewController>("QZ_TimeCalibratorViewController", imei);
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    // Fixes the clock before a test opens the screen, because the time button already shows the
    // clock's time when the screen is built.
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QZ_Clock::setFixedNow(built);
    }
    void cleanup()
    {
        mScreen.close();
        QZ_Clock::reset();
        mApp.tearDown();
    }

    void sendsTheChosenTimeOrTheTimeOfTheSave_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("sentTime");
        // The clock reads 09:15:30 at building, 09:20:00 at the choice and 09:25:00 at the save.
        QTest::newRow("nothing chosen: the save") << "" << "20260701092500";
        QTest::newRow("phone time: the tap") << "phone" << "20260701092000";
        QTest::newRow("picked on the wheels") << "picker" << "20260630221700";
    }
    void sendsTheChosenTimeOrTheTimeOfTheSave()
    {
        QFETCH(QString, choice);
        QFETCH(QString, sentTime);
        auto *screen = open(vq18w);
        QVERIFY(screen);
        QCOMPARE(screen->mSetTimeBtn()->text(), "2026-07-01 09:15:30");
        QZ_Clock::setFixedNow(built.addSecs(270));
        if (choice == "phone") {
            screen->mGetPhoneTimeBtn()->click();
            QCOMPARE(screen->mSetTimeBtn()->text(), "2026-07-01 09:20:00");
        } else if (choice == "picker") {
            screen->mSetTimeBtn()->click();
            QZ_PickerPanel *picker = screen->mSelectDatePicker();
            QVERIFY(picker && picker->isUp());
            // The day wheel has today at row kPickerDaysEachWay, so one row less is 30 June. With
            // hour 22, minute 17 and no wheel set for seconds, the time sent is 20260630221700.
            picker->selectRow(0, QZ_TimeCalibratorViewController::kPickerDaysEachWay - 1);
            picker->selectRow(1, 22);
            picker->selectRow(2, 17);
            screen->datePickerValueChanged();
        }
        QZ_Clock::setFixedNow(built.addSecs(570));
        screen->commitBtnAction();
        QVERIFY(mApp.waitForRead("R_S_DATETIME"));
        QCOMPARE(mScreen.sent("S_DATETIME").size(), 1);
        // Compares only the end of the frame: the watch, the time as fourteen digits and the
        // offset from UTC.
        QVERIFY(mScreen.sent("S_DATETIME").first().endsWith("&" + vq18w + "&" + sentTime + "&+0800"));
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QVERIFY(!screen->isBusy());
        // The picker may be null in the rows that never open it, so null is accepted; where it was
        // opened, it must be down after the save.
        QVERIFY(!screen->mSelectDatePicker() || !screen->mSelectDatePicker()->isUp());
        QZ_Timing::advance(QZ_TimeCalibratorViewController::kLeaveDelayMsecs);
        QVERIFY(mScreen.isOnTop(mScreen.root));
    }

    // An invalid QVariant stands for nothing cached and is kept apart from a cached 0: without a
    // value the switch starts on, with 0 it starts off.
    void theHourSwitchIsThereOnlyForModelsWithTheMode_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QVariant>("cachedValue");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("on");
        QTest::newRow("vq18w: none") << vq18w << QVariant() << false << false;
        QTest::newRow("p3708, nothing cached: on") << p3708 << QVariant() << true << true;
        QTest::newRow("p3708, cached 0: off") << p3708 << QVariant(0) << true << false;
    }
    void theHourSwitchIsThereOnlyForModelsWithTheMode()
    {
        QFETCH(QString, imei);
        QFETCH(QVariant, cachedValue);
        QFETCH(bool, present);
        QFETCH(bool, on);
        if (cachedValue.isValid())
            mScreen.cache(imei, "hourTime24", cachedValue);
        auto *screen = open(imei);
        QVERIFY(screen);
        // A model without the mode has no switch at all, not a disabled one, so the pointer must
        // be checked before the state is read.
        QCOMPARE(screen->mTimeModeSwitch() != nullptr, present);
        if (present)
            QCOMPARE(screen->mTimeModeSwitch()->isChecked(), on);
    }

    void theHourSwitchSendsAndIsCached()
    {
        auto *screen = open(p3708);
        QVERIFY(screen);
        screen->mTimeModeSwitch()->click();
        QVERIFY(mApp.waitForRead("R_SET_TIME_MODE"));
        // The second field joins the watch and the new value, here p3708's number with _0. The
        // reply carries the same field, as the refusal in the next test shows.
        QCOMPARE(mScreen.sent("S_TIME_MODE"), QStringList{"S_TIME_MODE&" + p3708 + "_0&" + p3708 + "&0"});
        QVERIFY(!screen->mTimeModeSwitch()->isChecked());
        QCOMPARE(mScreen.cached(p3708, "hourTime24").toInt(), 0);
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QZ_Timing::advance(QZ_TimeCalibratorViewController::kLeaveDelayMsecs);
        // The full leaving delay has passed and the screen is still on top, so this confirmation
        // starts no return.
        QVERIFY(mScreen.isOnTop(screen));
    }

    void aRefusedHourModeReturnsToTheCachedValue()
    {
        mScreen.cache(p3708, "hourTime24", 1);
        // Holds back the server's answer, so the switch can be seen in its tapped position before
        // the refusal is pushed by hand.
        mScreen.holdAnswers("S_TIME_MODE");
        auto *screen = open(p3708);
        QVERIFY(screen);
        screen->mTimeModeSwitch()->click();
        QVERIFY(mApp.server.waitForWord("S_TIME_MODE"));
        QVERIFY(!screen->mTimeModeSwitch()->isChecked());
        // The 1 after the word marks the refusal, and the next field names the request it belongs
        // to. The switch must go back to on, and the cached 1 must stay as it was.
        QVERIFY(mScreen.pushReply("R_SET_TIME_MODE&1&" + p3708.toLatin1() + "_0&busy", "R_SET_TIME_MODE"));
        QVERIFY(screen->mTimeModeSwitch()->isChecked());
        QCOMPARE(mScreen.cached(p3708, "hourTime24").toInt(), 1);
        QVERIFY(!screen->isBusy());
    }

    // Nothing is cached, so the switch starts on. The push for the vq71 carries 0 and must leave
    // it on; the same value for the p3708 must then turn it off, which shows that the watch number
    // made the difference.
    void anHourModePushMovesTheSwitchForThisWatchOnly()
    {
        auto *screen = open(p3708);
        QVERIFY(screen);
        QVERIFY(mScreen.pushReply("P_TM&[{\"imei\":\"" + vq71.toLatin1() + "\",\"hourTime24\":\"0\"}]", "P_TM"));
        QVERIFY(screen->mTimeModeSwitch()->isChecked());
        QVERIFY(mScreen.pushReply("P_TM&[{\"imei\":\"" + p3708.toLatin1() + "\",\"hourTime24\":\"0\"}]", "P_TM"));
        QVERIFY(!screen->mTimeModeSwitch()->isChecked());
    }
};

QZ_TEST_REGISTER(TstTimeCalibrator)
#include "tst_timecalibrator.moc"
