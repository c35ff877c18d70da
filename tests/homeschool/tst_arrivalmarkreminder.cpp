/*
 * Drives the older reminder's status screen as a guardian would and checks what it shows, what it
 * sends and what the engine stores. Each test logs in afresh, gives the engine a configuration or
 * leaves it empty, opens the screen and then taps the switch or publishes an event. Results are
 * read from child widgets found by object name, from the frames the simulated server received and
 * from the engine's record. Comparing these shows whether the switch, the server and the stored
 * state agree after an accepted, refused or missing answer.
 */
#include "ArrivalMarkReminderFixture.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_Localizable.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "RVZPromptView.h"

#include "QZ_SettingSwitch.h"
#include <QLabel>
#include <QListWidget>

// The older reminder's status screen: today's progress from the log, the set times, and the switch
// that sends the two marks with their new state.
class TstArrivalMarkReminder : public QObject {
    Q_OBJECT
    ArrivalMarkReminderFixture f;
    using F = ArrivalMarkReminderFixture;

    static QZ_SettingSwitch *switchOf(QWidget *screen) { return screen->findChild<QZ_SettingSwitch *>("controlSwitch"); }
    // The label must exist under that name, as the result of the search is used directly.
    static QString labelText(QWidget *screen, const char *name) { return screen->findChild<QLabel *>(name)->text(); }
    // As drawn, the middle of each part: "1" orange, "0" grey, "?" anything else (not drawn):
    // disc 1, line 11, disc 2, line 12, disc 3.
    static QString litParts(QWidget *screen)
    {
        QString lit;
        for (const char *name : {"circleBackImageView1", "lineImageView11", "circleBackImageView2", "lineImageView12", "circleBackImageView3"}) {
            // Reads the rendered pixel and not a property, so a marker counts as lit only when its
            // middle really has the orange.
            const QImage drawn = screen->findChild<QWidget *>(name)->grab().toImage();
            const QColor middle = drawn.pixelColor(drawn.rect().center());
            lit += middle == QColor(254, 109, 15) ? u'1' : middle == QColor(204, 204, 204) ? u'0' : u'?';
        }
        return lit;
    }
    // Looks through the screen's children at every depth and needs the whole text to match.
    static bool toastShown(QWidget *screen, const QString &text)
    {
        for (RVZPromptView *toast : screen->findChildren<RVZPromptView *>())
            if (toast->info() == text)
                return true;
        return false;
    }
    // The configuration with server ids, known to the server, held by the engine.
    QVariantMap configured(const QString &imei, bool on)
    {
        // The two ids let the switch name the marks to the server. Server and engine get the same
        // map, so both begin with the same state.
        QVariantMap config = F::config(imei, 601, 602);
        config.insert("onoff", on);
        f.serverKnows(config);
        F::engine()->updateHomeSchoolReminderConfig(config);
        return config;
    }

private slots:
    // The application is started once for the whole class; `init()` then sets it up and logs in
    // before each test.
    void initTestCase() { QVERIFY(f.app.start()); }
    void init()
    {
        f.app.setUp();
        QVERIFY(f.logIn());
    }
    void cleanup() { f.tearDown(); }

    void progressFollowsTodaysLastEvent_data()
    {
        // The log's event numbers in order, the expected markers as `litParts()` writes them, and
        // the expected number of table rows.
        QTest::addColumn<QList<int>>("log");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<int>("rows");
        QTest::newRow("no log") << QList<int>{} << "00000" << 0;
        QTest::newRow("0") << QList<int>{0} << "00000" << 0;
        QTest::newRow("1 late") << QList<int>{1} << "00000" << 1;
        QTest::newRow("2 at school") << QList<int>{2} << "10000" << 1;
        // The last event alone decides the markers, while the table lists the earlier ones too: 3
        // lights the first three parts but adds no row, so only the row of the 2 remains.
        QTest::newRow("3 left, unlisted") << QList<int>{2, 3} << "11100" << 1;
        QTest::newRow("4 not home") << QList<int>{2, 4} << "11100" << 2;
        QTest::newRow("5 home") << QList<int>{2, 4, 5} << "11111" << 3;
        // An unknown last event turns all markers grey although a 2 came before it; that 2 still
        // has its row.
        QTest::newRow("9 unknown") << QList<int>{2, 9} << "00000" << 1;
    }
    void progressFollowsTodaysLastEvent()
    {
        QFETCH(QList<int>, log);
        QFETCH(QString, lit);
        QFETCH(int, rows);
        configured(F::vq71, true);
        // Without entries no log is stored at all, which is a different case from the row "0",
        // whose log exists but shows nothing.
        if (!log.isEmpty())
            F::logToday(F::vq71, log);
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq71);
        QVERIFY(screen);
        QCOMPARE(litParts(screen), lit);
        auto *table = screen->findChild<QListWidget *>("reminderTableView");
        QCOMPARE(table->count(), rows);
        // The first row must read as arrived or late, which are the events 2 and 1 that begin the
        // lists with rows.
        if (rows > 0)
            QVERIFY(table->item(0)->text().endsWith(QStringLiteral(" 到校")) || table->item(0)->text().endsWith(QStringLiteral(" 迟到")));
        // A configured watch shows the progress view in place of the hint label;
        // `withoutConfigurationOnlySettingsAnswers` checks the reverse.
        QVERIFY(!screen->findChild<QLabel *>("reminderLabel")->isVisible());
        QVERIFY(screen->findChild<QWidget *>("trakerStatusView")->isVisible());
        QCOMPARE(labelText(screen, "arriveSchoolTimeLabel"), QString("08:00"));
        QCOMPARE(labelText(screen, "leaveSchoolTimeLabel"), QString("16:30"));
        QCOMPARE(labelText(screen, "arriveHomeTimeLabel"), QString("18:00"));
        QVERIFY(switchOf(screen)->isEnabled());
        QVERIFY(switchOf(screen)->isChecked());
    }

    // A new entry in the log repaints the markers at once.
    void aNewLogEntryRefreshes()
    {
        configured(F::vq71, true);
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq71);
        QCOMPARE(litParts(screen), QString("00000"));
        F::logToday(F::vq71, {2, 4});
        // Storing the entries does not publish this event here, so the test does. Nothing settles
        // before the comparison, so the markers must be redrawn while the event is being
        // delivered.
        QZ_AppEvent<QZ_ArrivalMarkLogStored>::publish({});
        QCOMPARE(litParts(screen), QString("11100"));
    }

    void withoutConfigurationOnlySettingsAnswers()
    {
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq71);
        QVERIFY(screen->findChild<QLabel *>("reminderLabel")->isVisible());
        QVERIFY(!screen->findChild<QWidget *>("trakerStatusView")->isVisible());
        QZ_SettingSwitch *toggle = switchOf(screen);
        QVERIFY(!toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
        // Tapping the disabled switch must neither turn it nor send a mark or command frame.
        WindowInput::tap(toggle);
        F::settle();
        QVERIFY(!toggle->isChecked());
        QVERIFY(f.sent().isEmpty());

        QZ_ArrivalMarkReminderSettingViewController *settings = f.openSettings(screen);
        QVERIFY(settings);
        // All six rows, 1001 to 1006, show their placeholder and no content, as there is no
        // configuration to fill them from.
        for (int tag = 1001; tag <= 1006; ++tag) {
            QVERIFY(settings->rowButton(tag)->findChild<QLabel *>("content")->text().isEmpty());
            QVERIFY(settings->rowButton(tag)->findChild<QLabel *>("placeholder")->isVisible());
        }
    }

    void switchAsksForContinuousLocationOnlyWhenNeeded_data()
    {
        // `locating` is the cached continuous location setting, `startOn` the stored switch state,
        // and `answer` the index of the alert button to press: 1 confirms, 0 cancels.
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("locating");
        QTest::addColumn<bool>("startOn");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("sendsSwitch");
        QTest::addColumn<bool>("endsOn");
        QTest::newRow("on, 确定") << F::vq18w << false << false << 1 << true << true;
        QTest::newRow("on, 取消") << F::vq18w << false << false << 0 << false << false;
        QTest::newRow("on, already locating") << F::vq18w << true << false << -1 << true << true;
        // The question belongs to turning on, so turning off sends the change directly even with
        // continuous location off.
        QTest::newRow("off never asks") << F::vq18w << false << true << -1 << true << false;
        // Same start as the first two rows, yet this watch gets no question and its change is
        // sent.
        QTest::newRow("p3708 never asked") << F::p3708 << false << false << -1 << true << true;
    }
    void switchAsksForContinuousLocationOnlyWhenNeeded()
    {
        QFETCH(QString, imei);
        QFETCH(bool, locating);
        QFETCH(bool, startOn);
        QFETCH(int, answer);
        QFETCH(bool, sendsSwitch);
        QFETCH(bool, endsOn);
        // Both the cached setting and the configuration must be there before the screen opens and
        // the switch is tapped.
        F::cacheSetting(imei, "locSwh", locating ? "1" : "0");
        configured(imei, startOn);
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(imei);
        WindowInput::tap(switchOf(screen));
        F::settle();
        // The alert is kept as title and message joined by a bar, so the expected text is built
        // the same way.
        const QString question = QStringLiteral("温馨提示|") + QZ_Localizable::text("家校提醒开启同时需要您开启手表连续定位,确定开启吗?");
        QCOMPARE(f.app.alertTexts().contains(question), answer >= 0);
        if (answer >= 0)
            QVERIFY(f.app.notifier.pressAlertButton(answer));
        // Only a change that is sent has an answer to wait for; after a cancel this would wait in
        // vain.
        if (sendsSwitch)
            QVERIFY(f.app.waitForRead("R_U_LOC_MARK"));
        F::settle();

        const QStringList sent = f.sent();
        QCOMPARE(sent.contains("U_LOC_MARK 8032"), sendsSwitch);
        // The command for continuous location goes out only after a confirmed question, and it
        // must come before the marks.
        QCOMPARE(sent.contains("CMD 8011"), answer == 1);
        if (answer == 1)
            QVERIFY(sent.indexOf("CMD 8011") < sent.indexOf("U_LOC_MARK 8032"));
        QCOMPARE(switchOf(screen)->isChecked(), endsOn);
        if (sendsSwitch) {
            // The one frame carries a list of marks, and each must hold the new state: turning on
            // sends enabled as true for all of them.
            for (const QVariant &mark : f.bodiesOf("U_LOC_MARK").first().toList())
                QCOMPARE(mark.toMap().value("notice").toMap().value("enabled").toBool(), endsOn);
            QVERIFY(toastShown(screen, QZ_Localizable::text("保存成功")));
            // The accepted answer must also have reached the engine, not just the widget.
            QCOMPARE(F::engine()->getConfigDicByImei(imei)->value("onoff").toBool(), endsOn);
        }
    }

    // The server refuses: the switch follows the stored record again.
    void aRefusalRestoresTheStoredState()
    {
        configured(F::vq18w, true);
        // From here the simulated server turns mark updates down, so the tap below goes out and
        // comes back refused.
        f.app.simulation->peoplePlaces().setMarkRefusal(QStringLiteral("暂不可用"));
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq18w);
        WindowInput::tap(switchOf(screen));
        QVERIFY(f.app.waitForRead("R_U_LOC_MARK"));
        F::settle();
        // The tap alone would have left the switch off; finding it on shows that the refusal put
        // the stored state back.
        QVERIFY(switchOf(screen)->isChecked());
        QVERIFY(F::engine()->getConfigDicByImei(F::vq18w)->value("onoff").toBool());
    }

    // While the switch's change waits for its answer, only the switch's own accepted answer stores
    // the state it shows; a settings save's answer tells and redraws from the stored configuration,
    // a refusal puts the stored state back.
    void anUpdateAnswerActsByItsRequest_data()
    {
        QTest::addColumn<bool>("settingsSave"); // else the switch's change
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("storedOn");
        QTest::addColumn<bool>("shownOn");
        // Each row starts with the record on and the switch tapped to off. An accepted switch
        // change stores off, while an accepted settings save leaves the record on and redraws the
        // switch from it.
        QTest::newRow("switch accepted") << false << true << false << false;
        QTest::newRow("settings accepted") << true << true << true << true;
        QTest::newRow("switch refused") << false << false << true << true;
    }
    void anUpdateAnswerActsByItsRequest()
    {
        QFETCH(bool, settingsSave);
        QFETCH(bool, accepted);
        QFETCH(bool, storedOn);
        QFETCH(bool, shownOn);
        configured(F::vq18w, true);
        // An empty list means that the server sends no answer, so the change stays pending until
        // the test publishes one itself.
        f.app.server.on("U_LOC_MARK", [](const DevServerFrame &) { return QByteArrayList{}; });
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq18w);
        WindowInput::tap(switchOf(screen));
        // Once the frame has arrived the request is under way, and the switch already shows off
        // although nothing has been accepted.
        QVERIFY(f.app.server.waitForWord("U_LOC_MARK"));
        QVERIFY(!switchOf(screen)->isChecked());

        using Request = QZ_ArrivalMarkUpdated::Request;
        // The same event type serves both kinds of request, and its first field tells them apart.
        // The checks follow at once, so the screen must act during delivery.
        QZ_AppEvent<QZ_ArrivalMarkUpdated>::publish({settingsSave ? Request::Settings : Request::Switch, accepted});
        QCOMPARE(F::engine()->getConfigDicByImei(F::vq18w)->value("onoff").toBool(), storedOn);
        QCOMPARE(switchOf(screen)->isChecked(), shownOn);
        // The saved message appears for either request when it is accepted, and not for a refusal.
        QCOMPARE(toastShown(screen, QZ_Localizable::text("保存成功")), accepted);
    }

    // The link is down: the switch never shows a state that was not sent.
    void offlineTheSwitchGoesBack()
    {
        configured(F::vq18w, true);
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq18w);
        f.app.server.dropConnections();
        // The application must have noticed the lost link before the tap, or the change would be
        // tried as if it were online.
        QVERIFY(QTest::qWaitFor([] { return !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false); }, QZTest::kEventMsecs));
        // Losing the link may raise alerts of its own; these are dropped so that only those of the
        // tap are looked at.
        f.app.notifier.clear();
        WindowInput::tap(switchOf(screen));
        F::settle();
        QVERIFY(switchOf(screen)->isChecked());
        QVERIFY(!f.sent().contains("U_LOC_MARK 8032"));
        // The places do have ids, so the message about bad places must not be given as the reason
        // for going back.
        QVERIFY(!f.app.alertTexts().contains("温馨提示|" + QZ_Localizable::text("位置信息异常，请重新设置。")));
    }

    void placesWithoutIdsCannotBeSwitched()
    {
        // No ids are passed, so neither place has an "id" key, and the server is given no marks.
        F::engine()->updateHomeSchoolReminderConfig(F::config(F::vq18w));
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq18w);
        WindowInput::tap(switchOf(screen));
        F::settle();
        QVERIFY(switchOf(screen)->isChecked());
        // Compares the whole list, so exactly this one alert may appear and no question about
        // continuous location.
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|" + QZ_Localizable::text("位置信息异常，请重新设置。")});
        QVERIFY(f.sent().isEmpty());
    }

    void theDateStaysTheDayTheScreenOpened()
    {
        configured(F::vq71, true);
        // One minute before midnight on a Monday; the two minutes added later make it 00:01 on the
        // 15th.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(23, 59)));
        QZ_ArrivalMarkReminderViewController *screen = f.openStatus(F::vq71);
        QCOMPARE(labelText(screen, "timeLabel"), QString("2026-12-14(周一)"));
        QZ_Clock::advance(2 * 60 * 1000);
        // Makes the screen refresh after midnight, which is when a date read anew from the clock
        // would show the 15th.
        QZ_AppEvent<QZ_ArrivalMarkLogStored>::publish({});
        QCOMPARE(labelText(screen, "timeLabel"), QString("2026-12-14(周一)"));
        QZ_Clock::reset();
    }
};

QZ_TEST_REGISTER(TstArrivalMarkReminder)
#include "tst_arrivalmarkreminder.moc"
