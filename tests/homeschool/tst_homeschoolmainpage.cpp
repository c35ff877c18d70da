/*
 * Opens the main page after a login and checks its texts, buttons and progress bar together with
 * the frames the simulated server gets from it. The order of the setup matters: the periods are
 * set on the server before the login, device settings and events are changed in the client's own
 * data after it, and the page redraws when the child event is published. Time has two parts, the
 * clock that tells the time of day and the timers that are advanced by hand, and the progress test
 * moves both. Checks that expect silence wait a short while for a frame or look through those
 * received.
 */
#include "HomeSchoolPagesFixture.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolMainPageTableViewCell.h"
#include "QZ_NewHomeSchoolNotifyListPageTableViewCell.h"
#include "QZ_NewHomeSchoolNotifyListPageViewController.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

// The home-school main page of the demo guardian's watches against the simulated server: what it
// shows, switching the reminder on and off with the watch's continuous location, the bar that
// follows the clock, the redraws it listens for and the event list it opens.
class TstHomeSchoolMainPage : public QObject {
    Q_OBJECT
    HomeSchoolPagesFixture p;
    // Bound to the fixture inside p, which therefore has to be declared first.
    HomeSchoolFixture &f = p.f;

    static QStringList timeTexts(QZ_NewHomeSchoolMainPageViewController *page)
    {
        QStringList texts;
        for (QLabel *label : page->timeLabels())
            texts << label->text();
        return texts;
    }
    static void setContinuousLocation(const char *value)
    {
        // Writes the setting straight into the client's shared data, with no command to the watch.
        // The tests call it after the login and before the page opens.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(HomeSchoolFixture::kImei,
                                                                 {QVariantMap{{"key", "locSwh"}, {"value", value}}});
    }
    QStringList enabledSent() const
    {
        // One "enabled" value for each period of the first U_LOCATION_TIMES body; the list is
        // empty when none was sent, so a comparison with four values then fails.
        QStringList enabled;
        for (const QVariant &period : f.bodiesOf("U_LOCATION_TIMES").value(0).toList())
            enabled << period.toMap().value("enabled").toString();
        return enabled;
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { f.setUp(); }
    void cleanup()
    {
        // The page is closed before the fixture is torn down, so it does not outlive the session
        // it shows. Cleanup also runs after a failed test, so a fixed clock is not carried over
        // into the next one.
        p.close();
        QZ_Clock::reset();
        f.tearDown();
    }

    void showsTheRunningReminder()
    {
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage();
        QVERIFY(page);
        QCOMPARE(page->title(), QString("家校提醒"));
        QCOMPARE(page->statusLabel()->text(), QString("家校提醒正在运行"));
        QCOMPARE(page->onOffButton()->text(), QString("关闭家校提醒"));
        QVERIFY(page->onOffButton()->isEnabled());
        QVERIFY(page->noticeView()->isVisible());
        QCOMPARE(page->statusBackImageName(), QString("qzhs_statusenablebg"));
        // These five marks divide the day into the parts that the progress test steps through.
        QCOMPARE(timeTexts(page), (QStringList{"07:30", "11:30", "14:00", "17:00", "18:00"}));
        QCOMPARE(page->homeSchoolRow(0)->contentLabel()->text(), QString("深圳市福田区福中一路"));
        QCOMPARE(page->homeSchoolRow(1)->contentLabel()->text(), QString("深圳市福田区福中三路"));
        // The latest event with a text: the demo world's log and whatever the login's reports made.
        QVERIFY(page->noticeLabel()->text().startsWith("小明 "));
        QVERIFY(f.app.alertTexts().isEmpty()); // on: nothing to ask
    }

    // The captions over the bar's marks read as five words: a word's space between each text
    // and the next, in either language ("Noon" and "At school" stand side by side in English).
    void captionsStandApart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Chinese") << QStringLiteral("zh");
        QTest::newRow("English") << QStringLiteral("en");
    }

    void captionsStandApart()
    {
        QFETCH(QString, language);
        QVERIFY(QZ_Localizable::useLanguage(language));
        // Restores Chinese on every way out, also when a QVERIFY returns early, because the other
        // tests compare Chinese texts.
        const auto chinese = qScopeGuard([] { QZ_Localizable::useLanguage(QStringLiteral("zh")); });
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage();
        QVERIFY(page);
        // Measures the text and not the label, which may be wider than its words. The text is
        // taken as centred: with the label's centre at 100 and a text 40 wide, it spans 80 to 120.
        const auto textSpan = [](const QLabel *caption) {
            const int text = QFontMetrics(caption->font()).horizontalAdvance(caption->text());
            const int left = caption->geometry().center().x() - text / 2;
            return std::pair{left, left + text};
        };
        const QList<QLabel *> captions = page->captionLabels();
        QCOMPARE(captions.size(), 5);
        for (qsizetype i = 1; i < captions.size(); ++i) {
            // Left end of this text minus right end of the one before. If one ends at 120 and the
            // next starts at 130 the gap is 10 and passes; at 126 it is 6 and fails, and
            // overlapping texts give a negative gap.
            const int gap = textSpan(captions.at(i)).first - textSpan(captions.at(i - 1)).second;
            QVERIFY2(gap >= 8, qPrintable(QStringLiteral("%1 px between \"%2\" and \"%3\"")
                                              .arg(gap)
                                              .arg(captions.at(i - 1)->text(), captions.at(i)->text())));
            QVERIFY(captions.at(i)->geometry().right() <= page->width());
        }
    }

    // Off and complete: asked at each appearance; switching on without continuous location asks
    // for it, "确定" sends it, the all-day work mode and the periods switched on, in that order.
    void switchingOn_data()
    {
        QTest::addColumn<QString>("locSwh");
        // The index of the alert button to press, 1 for "确定" and 0 for "取消"; -1 means that no
        // question may appear.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("asked, 确定") << "0" << 1 << QStringList{"CMD", "S_WORK_MODE_HV", "U_LOCATION_TIMES"};
        QTest::newRow("asked, 取消") << "0" << 0 << QStringList();
        QTest::newRow("continuous location on") << "1" << -1 << QStringList{"S_WORK_MODE_HV", "U_LOCATION_TIMES"};
    }
    void switchingOn()
    {
        QFETCH(QString, locSwh);
        QFETCH(int, answer);
        QFETCH(QStringList, sent);
        p.setVq71Periods(false);
        QVERIFY(f.logIn());
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid during the call.
        setContinuousLocation(locSwh.toLatin1().constData());
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage();
        QVERIFY(page);
        QCOMPARE(page->statusLabel()->text(), QString("家校提醒已关闭"));
        QCOMPARE(page->onOffButton()->text(), QString("开启"));
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|家校提醒尚未开启，确定立即开启吗？"});
        // Declines the question asked on appearing, so that the reminder is switched on by the
        // page's button. Clearing the notifier then leaves only what the tap brings up.
        QVERIFY(f.app.notifier.pressAlertButton(0));
        f.app.notifier.clear();

        p.tap(page->onOffButton());
        if (answer >= 0) {
            QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|家校提醒开启同时需要您开启手表连续定位,确定开启吗?"});
            QVERIFY(f.app.notifier.pressAlertButton(answer));
            p.settle();
        } else {
            QVERIFY(f.app.alertTexts().isEmpty());
        }
        if (sent.isEmpty()) {
            // A refusal must send nothing at all: one frame of whatever kind within 300 ms fails
            // the test.
            QVERIFY(!QTest::qWaitFor([this] { return !f.app.server.receivedFrames().isEmpty(); }, 300));
            QVERIFY(!page->isBusy());
            return;
        }
        // The periods are the last of the expected requests, so once their reply is read the
        // earlier ones have been sent too.
        QVERIFY(f.app.waitForRead("R_U_LOCATION_TIMES"));
        QCOMPARE(p.toasts(), QStringList{"保存成功"});
        p.settle();
        QStringList words = p.wordsSent();
        // Q_TLD may come between the expected words, so it is taken out before the order is
        // compared. Words that follow the expected ones are allowed, since only the head of the
        // list is compared.
        words.removeAll("Q_TLD");
        QCOMPARE(words.mid(0, sent.size()), sent);
        if (sent.first() == "CMD")
            QCOMPARE(f.app.server.receivedFrames().first().field(3, true).section('*', 1, 2), QString("wzgz*kq"));
        // The four periods are switched together in one request.
        QCOMPARE(enabledSent(), QStringList(4, "1"));
        QVERIFY(!page->isBusy());
        QCOMPARE(page->statusLabel()->text(), QString("家校提醒正在运行"));

        // Back on the page after another: running, nothing asked.
        f.app.notifier.clear();
        // Leaving for the event list and coming back makes the page appear a second time, the
        // moment at which a reminder that is off would be asked about.
        p.tap(page->noticeButton());
        QVERIFY(QTest::qWaitFor([this, page] { return p.top() != page; }, QZTest::kEventMsecs));
        p.top()->naviBackBtnAction();
        QVERIFY(QTest::qWaitFor([this, page] { return p.top() == page; }, QZTest::kEventMsecs));
        p.settle();
        QVERIFY(f.app.alertTexts().isEmpty());
    }

    void switchingOffTouchesNoContinuousLocation()
    {
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        // With this value switching on would bring up the question, so the missing alert below
        // shows that switching off does not ask.
        setContinuousLocation("0");
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage();
        QVERIFY(page);
        p.tap(page->onOffButton());
        QVERIFY(f.app.alertTexts().isEmpty());
        QVERIFY(f.app.waitForRead("R_U_LOCATION_TIMES"));
        p.settle();
        // The manager's locate-now after its query may go out; continuous location does not.
        for (const DevServerFrame &frame : f.app.server.receivedFrames())
            QVERIFY(frame.word() != "CMD" || frame.field(3, true).section('*', 1, 2) != QString("wzgz*kq"));
        // The work mode is left alone as well; only the periods change, to "0" for all four.
        QVERIFY(!p.wordsSent().contains("S_WORK_MODE_HV"));
        QCOMPARE(enabledSent(), QStringList(4, "0"));
        QCOMPARE(page->statusLabel()->text(), QString("家校提醒已关闭"));
    }

    void childEventRedrawsOnlyItsWatch()
    {
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage();
        QVERIFY(page);
        // Changes the model without telling the page. The event for 5002 must leave the old 07:30
        // in place, and the one for 5001 brings in 06:45. The labels are read right after
        // publishing, so the redraw has to happen within the call.
        f.vq71().homeSchoolTimeInfo.morningInSchoolTime.startTime = "0645";
        QZ_AppEvent<QZ_HomeSchoolChildEvent>::publish({"5002"});
        QCOMPARE(page->timeLabels().first()->text(), QString("07:30"));
        QZ_AppEvent<QZ_HomeSchoolChildEvent>::publish({"5001"});
        QCOMPARE(page->timeLabels().first()->text(), QString("06:45"));
    }

    // The bar's width follows the part of the day, checked each minute.
    void progressFollowsTheClock_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("width");
        QTest::newRow("0 before school") << HomeSchoolFixture::kImei << "0600" << 0;
        // 08:00 lies between the marks 07:30 and 11:30, which gives a bar 40 wide; the rows below
        // take one time from each later part of the day.
        QTest::newRow("1 morning") << HomeSchoolFixture::kImei << "0800" << 40;
        QTest::newRow("2 noon") << HomeSchoolFixture::kImei << "1200" << 143;
        QTest::newRow("3 afternoon") << HomeSchoolFixture::kImei << "1500" << 189;
        QTest::newRow("4 way home") << HomeSchoolFixture::kImei << "1730" << 246;
        QTest::newRow("5 evening") << HomeSchoolFixture::kImei << "2000" << 282;
        // The same noon that gives 143 for the vq71 gives 0 for a watch without a configuration.
        QTest::newRow("6 no configuration") << HomeSchoolPagesFixture::kVq18w << "1200" << 0;
    }
    void progressFollowsTheClock()
    {
        QFETCH(QString, imei);
        QFETCH(QString, at);
        QFETCH(int, width);
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        // Starts at 05:00, before the first mark, so the bar is known to be empty before the time
        // under test is set.
        QZ_Clock::setFixedNow(QDateTime(QDate::currentDate(), QTime(5, 0)));
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage(imei);
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([page] { return page->progressFrontImageView()->width() == 0; }, QZTest::kEventMsecs));
        // Setting the clock does not fire the page's timer, so the timers are advanced by one
        // check interval afterwards. In the other order the check would still read 05:00.
        QZ_Clock::setFixedNow(QDateTime(QDate::currentDate(), QTime::fromString(at, "HHmm")));
        QZ_Timing::advance(QZ_NewHomeSchoolMainPageViewController::kProgressMsecs);
        QVERIFY(QTest::qWaitFor([page, width] { return page->progressFrontImageView()->width() == width; }, QZTest::kEventMsecs));
    }

    void eventListByDay()
    {
        p.setVq71Periods(true);
        QVERIFY(f.logIn());
        QZ_NewHomeSchoolMainPageViewController *page = p.openMainPage();
        QVERIFY(page);
        const QDate today = QDate::currentDate();
        const auto event = [](const QDate &day, const char *time, int code) {
            HomeShoolEventInfo e;
            e.time = day.toString("yyyyMMdd") + time;
            e.eventCode = code;
            return e;
        };
        QZ_NewHomeSchoolConfigModel &config = f.vq71();
        // Drops the events that came with the login, which would add rows and days to the list.
        config.eventArray.clear();
        // Added out of order on purpose of the sorting check: 12:00 comes before 08:05. The 12:00
        // event with code 1 has no text, so although it is the latest it shows up neither in the
        // notice nor in the list.
        for (const HomeShoolEventInfo &e : {event(today.addDays(-2), "073500", 4), event(today.addDays(-1), "180000", 13),
                                            event(today, "073000", 4), event(today, "120000", 1), event(today, "080500", 3)})
            config.addEventByTime(e);
        // The events went straight into the model, so the page has to be told before its notice is
        // read.
        QZ_AppEvent<QZ_HomeSchoolChildEvent>::publish({"5001"});
        QCOMPARE(page->noticeLabel()->text(), QString("小明 早上仍未到校，请您关注 08:05"));

        p.tap(page->noticeButton());
        // The cast gives null until the list page is on top, which keeps the wait going.
        QVERIFY(QTest::qWaitFor([this] { return qobject_cast<QZ_NewHomeSchoolNotifyListPageViewController *>(p.top()); }, QZTest::kEventMsecs));
        auto *list = qobject_cast<QZ_NewHomeSchoolNotifyListPageViewController *>(p.top());
        QCOMPARE(list->title(), QString("提醒推送列表"));
        QStringList headers;
        for (QLabel *header : list->sectionHeaders())
            headers << header->text();
        // One header for each day that has events, the newest day first.
        QCOMPARE(headers, (QStringList{today.toString("yyyy-MM-dd"), today.addDays(-1).toString("yyyy-MM-dd"),
                                       today.addDays(-2).toString("yyyy-MM-dd")}));
        const QList<QZ_NewHomeSchoolNotifyListPageTableViewCell *> todays = list->rowsOfSection(0);
        // Two of today's three events have a row, and within the day the later one, 08:05, stands
        // above 07:30.
        QCOMPARE(todays.size(), 2);
        QCOMPARE(todays.at(0)->titleLabel()->text(), QString("小明"));
        QCOMPARE(todays.at(0)->contentLabel()->text(), QString("早上仍未到校，请您关注 08:05"));
        QCOMPARE(todays.at(1)->contentLabel()->text(), QString("早上已到达学校 07:30"));
        // Visibility is asked relative to the row, so it does not depend on the window being
        // shown. The line separates rows, and the last row of a day has none.
        QVERIFY(todays.at(0)->separateLineImageView()->isVisibleTo(todays.at(0)));
        QVERIFY(!todays.at(1)->separateLineImageView()->isVisibleTo(todays.at(1)));
    }
};

QZ_TEST_REGISTER(TstHomeSchoolMainPage)
#include "tst_homeschoolmainpage.moc"
