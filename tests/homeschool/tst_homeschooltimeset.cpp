/*
 * Drives the time-set page the way a user does, with taps and keys on its widgets, and checks its
 * labels, alerts, toasts and the requests that reach the simulated server. The tests log in, reach
 * the page through openTimeSet() and act on what it returns. Where a test counts requests, it
 * clears the server's record just before acting, so that what it reads afterwards belongs to that
 * action. The page fixture, the server fixture inside it and the clock are shared state, set up
 * and undone around each test.
 */
#include "GVXMedicationRemindActionSheetView.h"
#include "HomeSchoolPagesFixture.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_CommonMethod.h"
#include "QZ_NewHomeSchoolTimeSetPageTableViewCell.h"
#include "QZ_NewHomeSchoolTimeSetPageViewController.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "QZ_SettingSwitch.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// The time-set page opened from the main page against the simulated server: the buffer, the
// picker, the weekday sheet, the check and the save with its one answer.
class TstHomeSchoolTimeSet : public QObject {
    Q_OBJECT
    HomeSchoolPagesFixture p;
    // A reference into p, so p has to stay declared above it: members are initialised in
    // declaration order.
    HomeSchoolFixture &f = p.f;
    // The weekday row follows the time rows, so their count is its index: five times in rows 0 to
    // 4, the weekdays in row 5.
    static constexpr int kRepeatRow = QZ_HomeSchoolTimeBuffer::RowCount;

    // Goes through the main page and its time button. Returns null if either page fails to appear,
    // the second within kEventMsecs, so callers check the result before using it.
    QZ_NewHomeSchoolTimeSetPageViewController *openTimeSet(const QString &imei = HomeSchoolFixture::kImei)
    {
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage(imei);
        if (!page)
            return nullptr;
        // Notices gathered on the way here are dropped, so that a test sees those of the time-set
        // page alone.
        f.app.notifier.clear();
        p.tap(page->setTimeButton());
        if (!QTest::qWaitFor([this] { return qobject_cast<QZ_NewHomeSchoolTimeSetPageViewController *>(p.top()); }, QZTest::kEventMsecs))
            return nullptr;
        return qobject_cast<QZ_NewHomeSchoolTimeSetPageViewController *>(p.top());
    }
    static QStringList shown(QZ_NewHomeSchoolTimeSetPageViewController *page)
    {
        QStringList values;
        // The bound is inclusive: the weekday row is read as the last value, after the five times.
        for (int row = 0; row <= kRepeatRow; ++row)
            values << page->cellForRow(row)->contentLabel()->text();
        return values;
    }
    // Masks are seven characters of 0 and 1, such as "0111110" for Monday to Friday. The expected
    // text comes from the shared helper, so a comparison checks which days are shown and not how
    // they are worded.
    static QString weekdays(const QString &mask) { return QZ_CommonMethod::repeatTimeToRepeatTextFromDay(mask, 0); }
    static void tapSheetRow(GVXMedicationRemindActionSheetView *sheet, int row)
    {
        QListWidget *list = sheet->mainTableView();
        // visualItemRect() answers in the viewport's coordinates, so the tap has to go to the
        // viewport and not to the list itself.
        WindowInput::tap(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    // Reads the first request with this word. If none was sent, value(0) gives an empty variant
    // and so an empty list, and the caller's size check fails cleanly.
    QVariantList periodsSent(const QString &word) const { return f.bodiesOf(word).value(0).toList(); }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { f.setUp(); }
    void cleanup()
    {
        // The pages close first, while the clock and the fixture they were opened on are still in
        // place.
        p.close();
        // The fixed time is global state: without the reset, the 08:20 of newWatch() would carry
        // over into the tests after it.
        QZ_Clock::reset();
        f.tearDown();
    }

    // A watch without periods: empty rows, Monday to Friday, and "保存" refused at once; a tapped
    // empty row takes the time of day.
    void newWatch()
    {
        QVERIFY(f.logIn());
        // Set before the page opens; 08:20 is the time the tapped empty row is expected to take.
        QZ_Clock::setFixedNow(QDateTime(QDate::currentDate(), QTime(8, 20)));
        QZ_NewHomeSchoolTimeSetPageViewController *page = openTimeSet(HomeSchoolPagesFixture::kVq18w);
        QVERIFY(page);
        QCOMPARE(page->title(), QString("时间设置"));
        QCOMPARE(shown(page), (QStringList{"", "", "", "", "", weekdays("0111110")}));
        f.app.server.clearReceived();
        p.tap(page->saveButton());
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|请设置合理时间。"});
        // A page that is not busy has no save pending: the check refused before anything was sent.
        QVERIFY(!page->isBusy());
        p.tap(page->cellForRow(QZ_HomeSchoolTimeBuffer::Siesta));
        QVERIFY(page->mDatePickerView());
        QCOMPARE(page->cellForRow(QZ_HomeSchoolTimeBuffer::Siesta)->contentLabel()->text(), QString("08:20"));
        // Covers everything since clearReceived(): neither the refused save nor the tapped row may
        // create periods.
        QVERIFY(!p.wordsSent().contains("C_LOCATION_TIMES"));
    }

    // Every turn of the picker lands in the row; a touch on the dimmed backdrop closes it.
    void pickerTurnsTakeEffect()
    {
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        QZ_NewHomeSchoolTimeSetPageViewController *page = openTimeSet();
        QVERIFY(page);
        QCOMPARE(shown(page).mid(0, 5), (QStringList{"07:30", "11:30", "14:00", "17:00", "18:00"}));
        p.tap(page->cellForRow(QZ_HomeSchoolTimeBuffer::ArriveHome));
        QZ_PickerPanel *picker = page->mDatePickerView();
        QVERIFY(picker);
        // The panel has to have finished rising before it gets keys and taps aimed at its
        // geometry.
        QVERIFY(QTest::qWaitFor([picker] { return picker->isUp(); }, QZTest::kEventMsecs));
        QCOMPARE(picker->time(), QTime(18, 0));
        QTest::keyClick(picker->wheels().at(0), Qt::Key_Down);
        QVERIFY(QTest::qWaitFor([page] { return page->cellForRow(QZ_HomeSchoolTimeBuffer::ArriveHome)->contentLabel()->text() != "18:00"; }, QZTest::kEventMsecs));
        // Compared with the picker's own time and not with a fixed text, so the test does not
        // depend on which way or how far the key turns the wheel.
        QCOMPARE(page->cellForRow(QZ_HomeSchoolTimeBuffer::ArriveHome)->contentLabel()->text(), picker->time().toString("HH:mm"));
        // A point 40 pixels below the top edge, halfway across, lies on the backdrop above the
        // wheels.
        WindowInput::tap(picker, QPoint(picker->width() / 2, 40));
        QVERIFY(QTest::qWaitFor([page] { return !page->mDatePickerView(); }, QZTest::kEventMsecs));
    }

    // "保存": the periods with ids as one update carrying the buffer, the mask, the switch passed
    // through and the noon switch; the answer "0" shows "保存成功", leaves and forgets today's events.
    void savesTheFourPeriods()
    {
        p.setVq71Periods(false);
        QVERIFY(f.logIn());
        QZ_NewHomeSchoolTimeSetPageViewController *page = openTimeSet();
        QVERIFY(page);
        HomeShoolEventInfo today;
        // Date and time run together, so this is 07:30:00 today. The event is planted so that the
        // loop at the end has something that must be gone.
        today.time = QDate::currentDate().toString("yyyyMMdd") + "073000";
        today.eventCode = 4;
        f.vq71().addEventByTime(today);

        // The weekday sheet: untick every day the mask has.
        p.tap(page->cellForRow(kRepeatRow));
        GVXMedicationRemindActionSheetView *sheet = page->customActionSheetView();
        // The sheet slides in from below. Taps on its rows wait until its bottom edge is inside
        // the page.
        QVERIFY(QTest::qWaitFor([sheet, page] { return sheet->geometry().bottom() < page->height(); }, QZTest::kEventMsecs));
        // A copy taken before the taps, since each tap changes what is ticked. The days are texts
        // counted from 1 and the list's rows count from 0, so day "2" is row 1.
        const QStringList ticked = sheet->checkRowArray();
        QVERIFY(!ticked.isEmpty());
        for (const QString &day : ticked)
            tapSheetRow(sheet, day.toInt() - 1);
        p.tap(sheet->addButton());
        QCOMPARE(page->cellForRow(kRepeatRow)->contentLabel()->text(), weekdays("0000000"));
        // The sheet must be fully below the page again, or it could still cover the switch tapped
        // next.
        QVERIFY(QTest::qWaitFor([sheet, page] { return sheet->geometry().top() >= page->height(); }, QZTest::kEventMsecs));
        // The state before the tap. The tap inverts it, so a switch that was on must be sent as
        // "0" in every period, and one that was off as "1".
        const bool noon = page->eachEnabledSwitch()->isChecked();
        p.tap(page->eachEnabledSwitch());

        f.app.server.clearReceived();
        p.tap(page->saveButton());
        QVERIFY(f.app.waitForRead("R_U_LOCATION_TIMES"));
        QCOMPARE(p.toasts(), QStringList{"保存成功"});
        p.settle();
        // All four periods already have ids, so a create request here would mean that one was
        // taken for new.
        QVERIFY(!p.wordsSent().contains("C_LOCATION_TIMES"));
        const QVariantList sent = periodsSent("U_LOCATION_TIMES");
        QCOMPARE(sent.size(), 4);
        QStringList periods;
        for (const QVariant &entry : sent) {
            const QVariantMap period = entry.toMap();
            periods << period.value("type").toString() + ":" + period.value("startTime").toString() + "-"
                           + period.value("endTime").toString();
            QCOMPARE(period.value("weekType").toString(), QString("0000000"));
            QCOMPARE(period.value("enabled").toString(), QString("0"));
            QCOMPARE(period.value("eachEnabled").toString(), noon ? QString("0") : QString("1"));
            QVERIFY(!period.value("id").toString().isEmpty());
        }
        // Five row times make four periods. 11:30 ends period 1 and starts period 4, 14:00 ends
        // period 4 and starts period 2, and the arrival at home, 18:00, is both start and end of
        // period 3.
        QCOMPARE(periods, (QStringList{"1:0730-1130", "2:1400-1700", "3:1800-1800", "4:1130-1400"}));
        QVERIFY(QTest::qWaitFor([this] { return qobject_cast<QZ_NewHomeSchoolMainPageViewController *>(p.top()); }, QZTest::kEventMsecs));
        for (const HomeShoolEventInfo &event : f.vq71().eventArray)
            QVERIFY(!event.time.startsWith(QDate::currentDate().toString("yyyyMMdd")));
    }

    // A refused create with an accepted update is a refusal: no toast, the page stays for another try.
    void refusedCreateStaysOnThePage()
    {
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        // Answers with status 1, where "0" would mean success, and repeats field 1 of the request.
        // The update keeps the server's usual handling.
        f.app.server.on("C_LOCATION_TIMES", [](const DevServerFrame &request) {
            return QByteArrayList{"R_C_LOCATION_TIMES&1&" + request.field(1).toUtf8() + "&refused"};
        });
        QZ_NewHomeSchoolTimeSetPageViewController *page = openTimeSet();
        QVERIFY(page);
        // Done after the page has opened, because the query would fill the id in again. A period
        // without an id goes into the create request, so the save splits into one created and
        // three updated.
        f.vq71().homeSchoolTimeInfo.noonRestTime.timeId.clear(); // the query brought it back
        f.app.server.clearReceived();
        p.tap(page->saveButton());
        // Both answers have to be read before the page is judged: the accepted update must not
        // pass for success, whichever comes first.
        QVERIFY(f.app.waitForRead("R_C_LOCATION_TIMES"));
        QVERIFY(f.app.waitForRead("R_U_LOCATION_TIMES"));
        p.settle();
        QCOMPARE(periodsSent("C_LOCATION_TIMES").size(), 1);
        QCOMPARE(periodsSent("U_LOCATION_TIMES").size(), 3);
        QVERIFY(!page->isBusy());
        QVERIFY(p.toasts().isEmpty());
        QCOMPARE(p.top(), page);
    }

    // While a save waits for its answer, the success of a different request must neither end the
    // wait nor close the page.
    void otherAnswersAreIgnoredWhileSaving()
    {
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        // The server takes the update but sends no frames back, which keeps the save pending for
        // the whole test.
        f.app.server.on("U_LOCATION_TIMES", [](const DevServerFrame &) { return QByteArrayList{}; });
        QZ_NewHomeSchoolTimeSetPageViewController *page = openTimeSet();
        QVERIFY(page);
        p.tap(page->saveButton());
        QVERIFY(page->isBusy());
        // Published straight to the listeners, without the server. It carries success and "0" like
        // a good save, so the request kind is what tells it apart.
        QZ_AppEvent<QZ_HomeSchoolAnswer>::publish({QZ_HomeSchoolAnswer::Request::DeletePeriods, true, "0"});
        p.settle();
        QVERIFY(page->isBusy());
        QCOMPARE(p.top(), page);
    }
};

QZ_TEST_REGISTER(TstHomeSchoolTimeSet)
#include "tst_homeschooltimeset.moc"
