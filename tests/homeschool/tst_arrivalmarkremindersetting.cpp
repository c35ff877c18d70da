/*
 * Drives the reminder settings screen by taps and checks what its rows show and which frames reach
 * the simulated server. A typical test puts a configuration into the engine, opens the status
 * screen and the settings screen over it through openWith, taps, and saves. It then waits for the
 * server's reply by name before it reads the request bodies, since a body read earlier might not
 * be there yet. The fixture f is shared by the tests and set up and torn down around each data
 * row, so nothing may rely on an earlier row. Place and time keys are used exactly as the
 * configuration spells them, "homePostion" included.
 */
#include "ArrivalMarkReminderFixture.h"
#include "GVXMedicationRemindActionSheetView.h"
#include "QZTest.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingSwitch.h"
#include "RVZPromptView.h"

#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>

// The older reminder's settings screen: its rows and pickers, the checks before a save, and the
// two marks it sends, created or updated, against the simulated server.
class TstArrivalMarkReminderSetting : public QObject {
    Q_OBJECT
    ArrivalMarkReminderFixture f;
    using F = ArrivalMarkReminderFixture;

    // Tags as the tests use them: 1001 home place, 1002 time at home, 1003 school place, 1004 time
    // at school, 1005 leaving time, 1006 school days. The row must exist and hold a label with the
    // object name "content", because neither lookup is checked here.
    static QString rowText(QZ_ArrivalMarkReminderSettingViewController *screen, int tag)
    {
        return screen->rowButton(tag)->findChild<QLabel *>("content")->text();
    }
    // The settings screen over the status screen, for the configuration the engine holds.
    QZ_ArrivalMarkReminderSettingViewController *openWith(const QString &imei, const std::optional<QVariantMap> &config)
    {
        // The engine gets the configuration before the status screen opens, so both screens start
        // from it. With nullopt the engine keeps what it already holds.
        if (config)
            F::engine()->updateHomeSchoolReminderConfig(*config);
        QZ_ArrivalMarkReminderViewController *status = f.openStatus(imei);
        // Null when the status screen did not open, so a caller can stop with QVERIFY instead of
        // going on without a screen.
        return status ? f.openSettings(status) : nullptr;
    }
    void save(QZ_ArrivalMarkReminderSettingViewController *screen)
    {
        // Drops earlier alerts, so that alertTexts() afterwards holds only what this save raised.
        f.app.notifier.clear();
        // value(0) gives null for an empty list, where an index would assert.
        WindowInput::tap(screen->rightBarItems().value(0));
        F::settle();
    }
    // The click goes to the viewport, because an item view receives its mouse events there and
    // visualItemRect is in viewport coordinates. The row has to be laid out and in view for its
    // centre to be hit.
    static void tapSheetRow(GVXCustomActionSheetView *sheet, int row)
    {
        QListWidget *list = sheet->mainTableView();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Looks through the whole key window and not one screen, so the toast is found whichever
    // screen in the window holds it.
    static bool keyWindowToast(const QString &text)
    {
        for (RVZPromptView *toast : QZ_KeyWindow::window()->findChildren<RVZPromptView *>())
            if (toast->info() == text)
                return true;
        return false;
    }

private slots:
    void initTestCase() { QVERIFY(f.app.start()); }
    void init()
    {
        f.app.setUp();
        QVERIFY(f.logIn());
        // With "locSwh" cached as "1" a save goes straight to the server.
        // createOrUpdateByThePlacesIds replaces it with "0" to bring up the question about
        // locating.
        F::cacheSetting(F::vq71, "locSwh", "1");
    }
    void cleanup()
    {
        // Qt Test runs cleanup after a failed row too, so the time fixed in
        // pickersKeepTheDayInOrder cannot leak into the next test.
        QZ_Clock::reset();
        f.tearDown();
    }

    // Each row spoils the complete configuration in one respect, or in two to show which problem
    // is told first. "removed" takes keys out and "changed" overwrites them.
    void checksTellTheFirstProblem_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QVariantMap>("changed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no home") << QStringList{"homePostion"} << QVariantMap{} << "您还没有设置家的位置。";
        QTest::newRow("no home time") << QStringList{"reachHomeTime"} << QVariantMap{} << "您还没有设置到家时间。";
        QTest::newRow("no school") << QStringList{"schoolPosition"} << QVariantMap{} << "您还没有设置学校的位置。";
        QTest::newRow("no school time") << QStringList{"reachSchoolTime"} << QVariantMap{} << "您还没有设置到校时间。";
        QTest::newRow("no leaving time") << QStringList{"leaveSchoolTime"} << QVariantMap{} << "您还没有设置放学时间。";
        // Both places are missing and only home is told, so home is checked before school and the
        // checks stop at the first problem.
        QTest::newRow("first of two missing") << QStringList{"schoolPosition", "homePostion"} << QVariantMap{} << "您还没有设置家的位置。";
        // Equal times are refused: being home at 17:00 is not after leaving at 17:00.
        QTest::newRow("home when school ends") << QStringList{}
                                               << QVariantMap{{"leaveSchoolTime", F::at(17, 0)}, {"reachHomeTime", F::at(17, 0)}}
                                               << "请设置合理时间。";
        // Only the arrival moves, to 17:00. The configuration still leaves school at 16:30, so the
        // order of those two is what fails.
        QTest::newRow("leaving before arriving") << QStringList{} << QVariantMap{{"reachSchoolTime", F::at(17, 0)}}
                                                 << "请设置合理时间。";
        // Seven flags, Monday first. All zeros is a text of the right length with no day chosen.
        QTest::newRow("no day") << QStringList{} << QVariantMap{{"frequency", "0000000"}} << "您还没有设置上学周期。";
        // Five ones do name days, yet the length is not seven, so the text counts as no choice at
        // all.
        QTest::newRow("frequency of 5 characters") << QStringList{} << QVariantMap{{"frequency", "11111"}} << "您还没有设置上学周期。";
    }
    void checksTellTheFirstProblem()
    {
        QFETCH(QStringList, removed);
        QFETCH(QVariantMap, changed);
        QFETCH(QString, message);
        QVariantMap config = F::config(F::vq71);
        for (const QString &key : removed)
            config.remove(key);
        // Inserting a map replaces the values of keys that are already there, so "changed" wins
        // over the defaults.
        config.insert(changed);
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, config);
        QVERIFY(screen);
        save(screen);
        // Comparing the whole list also proves that there was exactly one alert. Each entry is the
        // title and the message joined by "|".
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|" + QZ_Localizable::text(message.toUtf8().constData())});
        // A failed check ends the save before anything is sent, and the settings screen stays on
        // top for the correction.
        QVERIFY(f.sent().isEmpty());
        QCOMPARE(f.top(), screen);
    }

    // A stored time outside its limits opens the picker at the nearest allowed minute.
    void pickersKeepTheDayInOrder_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QTime>("school");
        QTest::addColumn<QTime>("leave");
        QTest::addColumn<QTime>("home");
        QTest::addColumn<QString>("shown");
        // Home at 16:00 lies before leaving at 17:00, so the earliest allowed minute is 17:01.
        QTest::newRow("home after leaving") << 1002 << QTime(8, 0) << QTime(17, 0) << QTime(16, 0) << "17:01";
        // Without a leaving time the limit falls back to the arrival at school: 08:00 gives 08:01.
        QTest::newRow("home after school, no leaving") << 1002 << QTime(8, 0) << QTime() << QTime(7, 0) << "08:01";
        // With neither of the other times there is no lower limit, and even midnight stays as it
        // is.
        QTest::newRow("home, nothing else") << 1002 << QTime() << QTime() << QTime(0, 0) << "00:00";
        // The upper limit for arriving is the minute before leaving: 17:00 gives 16:59.
        QTest::newRow("school before leaving") << 1004 << QTime(18, 0) << QTime(17, 0) << QTime(19, 0) << "16:59";
        // Without a leaving time the time at home sets the upper limit: 12:00 gives 11:59.
        QTest::newRow("school before home, no leaving") << 1004 << QTime(13, 0) << QTime() << QTime(12, 0) << "11:59";
        // The leaving time has limits on both sides. Here 07:00 is below the lower one and rises
        // to 08:01; the next row is above the upper one and drops to 17:59.
        QTest::newRow("leaving after school") << 1005 << QTime(8, 0) << QTime(7, 0) << QTime(18, 0) << "08:01";
        QTest::newRow("leaving before home") << 1005 << QTime(8, 0) << QTime(19, 0) << QTime(18, 0) << "17:59";
        QTest::newRow("inside both") << 1005 << QTime(8, 0) << QTime(16, 30) << QTime(18, 0) << "16:30";
    }
    void pickersKeepTheDayInOrder()
    {
        QFETCH(int, row);
        QFETCH(QTime, school);
        QFETCH(QTime, leave);
        QFETCH(QTime, home);
        QFETCH(QString, shown);
        // A fixed time keeps the outcome from depending on when the test runs; cleanup puts the
        // real clock back.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        QVariantMap config = F::config(F::vq71);
        const std::pair<const char *, QTime> times[] = {{"reachSchoolTime", school}, {"leaveSchoolTime", leave}, {"reachHomeTime", home}};
        for (const auto &[key, time] : times) {
            // An invalid QTime in a data row stands for a time that is not stored. Its key is
            // removed, because the default configuration already has one.
            if (time.isValid())
                config.insert(key, QDateTime(QDate(2000, 1, 1), time));
            else
                config.remove(key);
        }
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, config);
        WindowInput::tap(screen->rowButton(row));
        F::settle();
        QZ_PickerPanel *picker = screen->shownTimePicker();
        QVERIFY(picker);
        // The tag on the picker tells which of the three time rows it was opened for.
        QCOMPARE(picker->property("tag").toInt(), row);
        // Nothing has been picked yet: opening the picker is enough to bring the row to the
        // allowed time.
        QCOMPARE(rowText(screen, row), shown);
        // A touch beside the rows closes it.
        QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(screen->width() / 2, screen->rowButton(1006)->geometry().bottom() + 20));
        F::settle();
        QVERIFY(!screen->shownTimePicker());
    }

    // Monday to Friday ticked on the sheet: the row names them and the marks carry "1111100".
    void theWeekdaySheetSetsTheSchoolDays()
    {
        QVariantMap config = F::config(F::vq71);
        // Only Monday is stored, so it is already ticked when the sheet opens and is not among the
        // rows tapped below.
        config.insert("frequency", "1000000");
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, config);
        QCOMPARE(rowText(screen, 1006), QString("周一"));
        WindowInput::tap(screen->rowButton(1006));
        F::settle();
        GVXMedicationRemindActionSheetView *sheet = screen->weekSheet();
        // List rows match the weekday number, so Tuesday is row 2.
        for (int row : {2, 3, 4, 5}) // Tuesday to Friday
            tapSheetRow(sheet, row);
        WindowInput::tap(sheet->addButton());
        F::settle();
        QCOMPARE(rowText(screen, 1006), QString("周一、周二、周三、周四、周五"));
        save(screen);
        QVERIFY(f.app.waitForRead("R_C_LOC_MARK"));
        // The days belong to the reminder as a whole, so the home mark and the school mark must
        // both carry them.
        for (const QVariant &mark : f.bodiesOf("C_LOC_MARK").first().toList())
            QCOMPARE(mark.toMap().value("notice").toMap().value("noticeTrigger").toString(), QString("1111100"));
    }

    // All seven flags are shown as one word and not as seven names, while the sheet still has
    // seven rows ticked.
    void allSevenDaysReadEveryDay()
    {
        QVariantMap config = F::config(F::vq71);
        config.insert("frequency", "1111111");
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, config);
        QCOMPARE(rowText(screen, 1006), QZ_Localizable::text("每天"));
        QCOMPARE(screen->weekSheet()->checkRowArray().size(), 7);
    }

    // A first save creates both marks; the engine reads them back with their ids, so the next
    // save updates them and the status screen tells of it.
    void createsThenUpdates()
    {
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, F::config(F::vq71));
        // Queries may have been answered before the save. Counting them first lets the later wait
        // ask for one more, which is the read-back of the new marks.
        const int queries = int(f.app.readWords.count("R_Q_LOC_MARK"));
        save(screen);
        QVERIFY(f.app.waitForRead("R_C_LOC_MARK"));
        // The first frame after the tap is the creation itself, so with locating on nothing goes
        // out ahead of it.
        QCOMPARE(f.sent().value(0), QString("C_LOC_MARK 8031"));
        const QVariantList marks = f.bodiesOf("C_LOC_MARK").first().toList();
        QCOMPARE(marks.size(), 2);
        // The order in the body is fixed: home first with locationType 1, then school with
        // locationType 2.
        const QVariantMap home = marks[0].toMap();
        const QVariantMap school = marks[1].toMap();
        QCOMPARE(home.value("locationType").toInt(), 1);
        QCOMPARE(school.value("locationType").toInt(), 2);
        for (const QVariantMap &mark : {home, school}) {
            // Without an id the mark is new, and the server is the one to give it an id.
            QVERIFY(!mark.contains("id"));
            QCOMPARE(mark.value("coordinateType").toInt(), 4);
            QCOMPARE(mark.value("wearerId").toString(), F::wearIdOf(F::vq71).toString());
            QVERIFY(mark.value("notice").toMap().value("enabled").toBool());
        }
        QCOMPARE(home.value("address").toString(), QString("深圳市福田区福中一路"));
        // The address is sent twice, as the address and as the name of the mark.
        QCOMPARE(home.value("name").toString(), QString("深圳市福田区福中一路"));
        // Times travel as six digits, hours, minutes and seconds: 18:00 becomes "180000". Home has
        // only a time to arrive, so its outTime is sent empty; school uses both.
        QCOMPARE(home.value("notice").toMap().value("inTime").toString(), QString("180000"));
        QCOMPARE(home.value("notice").toMap().value("outTime").toString(), QString(""));
        QCOMPARE(school.value("notice").toMap().value("inTime").toString(), QString("080000"));
        QCOMPARE(school.value("notice").toMap().value("outTime").toString(), QString("163000"));
        QVERIFY(keyWindowToast(QZ_Localizable::text("保存成功")));
        QVERIFY(f.app.waitForRead("R_Q_LOC_MARK", queries + 1));
        // The screen is still there just after the read-back and leaves a little later, hence the
        // wait of 300 before the opposite check.
        QVERIFY(f.top() == screen);
        F::settle(300);
        QVERIFY(f.top() != screen);
        const std::optional<QVariantMap> stored = F::engine()->getConfigDicByImei(F::vq71);
        // These ids come from the server's read-back. They are what turns the next save into an
        // update.
        QVERIFY(stored && stored->value("homePostion").toMap().contains("id") && stored->value("schoolPosition").toMap().contains("id"));

        auto *status = qobject_cast<QZ_ArrivalMarkReminderViewController *>(f.top());
        QVERIFY(status);
        // Clears the frames of the first save, so that sent().value(0) below is the update.
        f.app.server.clearReceived();
        QZ_ArrivalMarkReminderSettingViewController *again = f.openSettings(status);
        save(again);
        QVERIFY(f.app.waitForRead("R_U_LOC_MARK"));
        QCOMPARE(f.sent().value(0), QString("U_LOC_MARK 8033"));
        const QVariantList updated = f.bodiesOf("U_LOC_MARK").first().toList();
        // The update names the same marks in the same order, home and then school, so each id must
        // match its own place.
        QCOMPARE(updated[0].toMap().value("id"), stored->value("homePostion").toMap().value("id"));
        QCOMPARE(updated[1].toMap().value("id"), stored->value("schoolPosition").toMap().value("id"));
        // Back on the status screen once the settings screen has slid away.
        QTRY_VERIFY(f.top() == status);
        bool told = false;
        // Searched under the status screen only, so a toast on any other screen would not count.
        for (RVZPromptView *toast : status->findChildren<RVZPromptView *>())
            told = told || toast->info() == QZ_Localizable::text("保存成功");
        QVERIFY(told);
    }

    // The server's read-back of the new ids comes after the settings screen has left: the status
    // screen shows the reminder on, and its switch sends.
    void aLateReadBackReachesTheStatusScreen()
    {
        QVariantMap first = F::config(F::vq71);
        // The starting configuration does not say whether the reminder is on, so the switch cannot
        // simply repeat a stored value.
        first.remove("onoff");
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, first);
        QList<DevServerFrame> held;
        // Keeps each query and returns no frames, so the app waits until the test pushes an
        // answer. It is installed after the screens have opened, which leaves their own queries to
        // the normal handling.
        f.app.server.on("Q_LOC_MARK", [&held](const DevServerFrame &request) -> QByteArrayList {
            held << request;
            return {};
        });
        const int queries = int(f.app.readWords.count("R_Q_LOC_MARK"));
        save(screen);
        QVERIFY(f.app.waitForRead("R_C_LOC_MARK"));
        // The query must have arrived before held.first() is used further down.
        QVERIFY(QTest::qWaitFor([&held] { return !held.isEmpty(); }, QZTest::kEventMsecs));
        F::settle(300);
        auto *status = qobject_cast<QZ_ArrivalMarkReminderViewController *>(f.top());
        QVERIFY(status);
        auto *toggle = status->findChild<QZ_SettingSwitch *>("controlSwitch");

        // Builds the answer from what the simulation really stored, limited to this wearer and to
        // home (1) and school (2), so the ids are those given to the marks just created.
        QVariantList marks;
        for (const QVariant &mark : f.app.simulation->peoplePlaces().marks()) {
            const int type = mark.toMap().value("locationType").toInt();
            if (mark.toMap().value("wearerId").toString() == F::wearIdOf(F::vq71).toString() && (type == 1 || type == 2))
                marks << mark;
        }
        QVERIFY(marks.size() >= 2); // the two just created among them
        // Field 1 of the held request is put back into the answer, in place of the reply the
        // handler withheld.
        f.app.server.push("R_Q_LOC_MARK&0&" + held.first().field(1).toUtf8() + "&"
                          + QJsonDocument::fromVariant(marks).toJson(QJsonDocument::Compact));
        QVERIFY(f.app.waitForRead("R_Q_LOC_MARK", queries + 1));
        F::settle();
        QVERIFY(toggle->isChecked());

        f.app.server.clearReceived();
        f.app.notifier.clear();
        WindowInput::tap(toggle);
        F::settle();
        // The switch acts at once, with no complaint about a missing place or time. It sends 8032,
        // where a save from the settings screen sends 8033.
        QVERIFY(f.app.alertTexts().isEmpty());
        QVERIFY(f.sent().contains("U_LOC_MARK 8032"));
    }

    // An update needs the ids of both places; with one or none, both marks are created. The
    // question about locating appears only in the rows where neither id is known, and its answer
    // decides whether the new marks are enabled.
    void createOrUpdateByThePlacesIds_data()
    {
        QTest::addColumn<QVariant>("homeId");
        QTest::addColumn<QVariant>("schoolId");
        QTest::addColumn<bool>("locating");
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new, not locating, 取消") << QVariant() << QVariant() << false << 0 << "C_LOC_MARK 8031" << false;
        QTest::newRow("new, not locating, 确定") << QVariant() << QVariant() << false << 1 << "C_LOC_MARK 8031" << true;
        // One known id already keeps the question away, and the marks go out enabled although the
        // configuration says off.
        QTest::newRow("only home known") << QVariant(601) << QVariant() << false << -1 << "C_LOC_MARK 8031" << true;
        QTest::newRow("only school known") << QVariant() << QVariant(602) << false << -1 << "C_LOC_MARK 8031" << true;
        // An update keeps the stored off state, where a creation without a question switches the
        // reminder on.
        QTest::newRow("both known, switched off") << QVariant(601) << QVariant(602) << false << -1 << "U_LOC_MARK 8033" << false;
    }
    void createOrUpdateByThePlacesIds()
    {
        QFETCH(QVariant, homeId);
        QFETCH(QVariant, schoolId);
        QFETCH(bool, locating);
        QFETCH(int, answer);
        QFETCH(QString, request);
        QFETCH(bool, enabled);
        // Replaces the "1" cached by init and has to come before the screen opens and saves.
        F::cacheSetting(F::vq71, "locSwh", locating ? "1" : "0");
        QVariantMap config = F::config(F::vq71, homeId, schoolId);
        config.insert("onoff", false);
        f.serverKnows(config);
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, config);
        save(screen);
        QCOMPARE(f.app.alertTexts().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QVERIFY(f.app.notifier.pressAlertButton(answer));
        const bool update = request.startsWith("U_");
        QVERIFY(f.app.waitForRead(update ? "R_U_LOC_MARK" : "R_C_LOC_MARK"));
        const QStringList sent = f.sent();
        // Only 确定 sends the command. With 取消 the marks are still created, but without it and not
        // enabled.
        QCOMPARE(sent.contains("CMD 8011"), answer == 1);
        QVERIFY(sent.contains(request));
        const QVariantList marks = f.bodiesOf(update ? "U_LOC_MARK" : "C_LOC_MARK").first().toList();
        QCOMPARE(marks.size(), 2);
        for (const QVariant &mark : marks) {
            // In a creation even the known place goes without its id: with home 601 and no school,
            // neither mark has one.
            QCOMPARE(mark.toMap().contains("id"), update);
            QCOMPARE(mark.toMap().value("notice").toMap().value("enabled").toBool(), enabled);
        }
    }

    // A refusal leaves the screen as it was; the next save sends the same days.
    void aRefusedSaveCanBeRepeated()
    {
        f.app.simulation->peoplePlaces().setMarkRefusal(QStringLiteral("暂不可用"));
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, F::config(F::vq71));
        save(screen);
        QVERIFY(f.app.waitForRead("R_C_LOC_MARK"));
        F::settle();
        QCOMPARE(f.top(), screen);
        // The busy sign must be gone as well, or the screen would still look occupied when the
        // second save is tapped.
        QCOMPARE(f.app.notifier.visibleBusyCount(), 0);
        save(screen);
        // The refusal is still in force, so this is the second refused reply. Waiting for a count
        // of two keeps the first from being taken for it.
        QVERIFY(f.app.waitForRead("R_C_LOC_MARK", 2));
        const QVariantList bodies = f.bodiesOf("C_LOC_MARK");
        QCOMPARE(bodies.size(), 2);
        for (const QVariant &body : bodies)
            QCOMPARE(body.toList().first().toMap().value("notice").toMap().value("noticeTrigger").toString(), QString("1111100"));
    }

    // A place stored without an address shows the one found for its coordinate and is sent with it.
    void anEmptyAddressIsLookedUp()
    {
        QVariantMap config = F::config(F::vq71);
        config.insert("homePostion", F::place(22.5462, 114.0549, QString()));
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, config);
        // Exactly one lookup on opening: home lacks its address, while the school has one and
        // needs none.
        QCOMPARE(f.geocoder.calls().size(), 1);
        const QZ_RecordingGeocoder::Call call = f.geocoder.calls().first();
        QCOMPARE(call.kind, QString("reverseGeocode"));
        QCOMPARE(call.radiusMetres, 1000);
        QCOMPARE(call.point, QGeoCoordinate(22.5462, 114.0549));
        // Until the lookup is answered the row stays empty.
        QVERIFY(rowText(screen, 1001).isEmpty());
        f.geocoder.answerPlace(0, QZ_PlaceDetails{call.point, QStringLiteral("深圳市福田区福中一路8号")});
        QCoreApplication::processEvents();
        QCOMPARE(rowText(screen, 1001), QString("深圳市福田区福中一路8号"));
        QVERIFY(!screen->rowButton(1001)->findChild<QLabel *>("placeholder")->isVisible());
        // The address found is shown but not written into the configuration. It joins the place
        // only in what is sent, as the next checks show.
        QVERIFY(screen->configDic().value("homePostion").toMap().value("address").toString().isEmpty());
        save(screen);
        QVERIFY(f.app.waitForRead("R_C_LOC_MARK"));
        const QVariantMap home = f.bodiesOf("C_LOC_MARK").first().toList().first().toMap();
        QCOMPARE(home.value("address").toString(), QString("深圳市福田区福中一路8号"));
        QCOMPARE(home.value("name").toString(), QString("深圳市福田区福中一路8号"));
    }

    // The picker opens on the stored school with the row's tag; its place replaces the school and
    // keeps the server's id.
    void thePickerReplacesThePlaceKeepingItsId()
    {
        // Both places have ids, 601 and 602, so a lost or swapped id would show after the
        // replacement.
        const QVariantMap config = F::config(F::vq71, 601, 602);
        QZ_ArrivalMarkReminderSettingViewController *screen = openWith(F::vq71, config);
        WindowInput::tap(screen->rowButton(1003));
        F::settle();
        auto *picker = qobject_cast<QZ_ArrivalMarkLocationViewController *>(f.top());
        QVERIFY(picker);
        QCOMPARE(picker->property("tag").toInt(), 1003);
        QVERIFY(!f.geocoder.calls().isEmpty());
        // Compared by distance, under 5 metres, so a tiny shift of the coordinate on its way
        // through the picker does not fail the test.
        QVERIFY(f.geocoder.calls().last().point.distanceTo(QGeoCoordinate(22.5490, 114.0610)) < 5);
        // Answers the latest lookup, because the recorder keeps earlier ones too and its index
        // counts from the first.
        f.geocoder.answerPlace(int(f.geocoder.calls().size()) - 1,
                               QZ_PlaceDetails{f.geocoder.calls().last().point, QStringLiteral("深圳市福田区新洲路")});
        QCoreApplication::processEvents();
        WindowInput::tap(picker->saveButton());
        F::settle();
        QCOMPARE(f.top(), screen);
        QCOMPARE(rowText(screen, 1003), QString("深圳市福田区新洲路"));
        const QVariantMap school = screen->configDic().value("schoolPosition").toMap();
        // The id stays while the address changes, so a later save can update the mark instead of
        // creating another.
        QCOMPARE(school.value("id").toInt(), 602);
        QCOMPARE(school.value("address").toString(), QString("深圳市福田区新洲路"));
        // The whole home map is compared, since choosing a school must not touch any part of it.
        QCOMPARE(screen->configDic().value("homePostion"), config.value("homePostion"));
    }
};

QZ_TEST_REGISTER(TstArrivalMarkReminderSetting)
#include "tst_arrivalmarkremindersetting.moc"
