/*
 * Opens the activity page through mPage and checks both ends of it: the frames the server
 * receives, and the records, labels and panels that follow from the replies. Each test starts from
 * a fresh login with the received frames cleared; cleanup closes the page and resets the clock
 * before the app is taken down. Replies come from the simulation or, once holdAnswers has silenced
 * a word, from payloads handed to pushReply. Reads are counted, so the load made by open is the
 * first R_G_DAILY_ACTIVITY and a later request waits for the second. Stars are judged apart from
 * the replies, so the push helpers call settleStars before they return.
 */
#include "ActivityFixture.h"
#include "DevServerLatestDataWords.h"
#include "HubFixture.h"
#include "QZTest.h"
#include "QZ_ActivityTargetPanel.h"
#include "QZ_DrawCircleView.h"
#include "QZ_PickerPanel.h"
#include "QZ_Timing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <time.h>

// The activity page against the simulated server with the demo world: the 31-day load, the live
// count, the today refresh, the span asked again, moving between days and the step target.
class TstActivity : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Declared after mApp because it is built from it; members are initialised in the order of
    // declaration.
    ActivityFixture mPage{mApp};
    const QString vq71 = QStringLiteral("860000000000011");
    const QString p3708 = QStringLiteral("860000000000029");
    const QString vq18w = QStringLiteral("860000000000045");

    // A latest-data push of the watch with this step count.
    void pushSteps(const QString &imei, int steps)
    {
        // The maps are copies, so the changed act has to go back into latest, and latest into the
        // world, before the push can carry the new count.
        QVariantMap latest = mApp.server.world().latestData(imei);
        QVariantMap act = latest.value("act").toMap();
        act.insert("ss", steps);
        latest.insert("act", act);
        mApp.server.world().setLatestData(imei, latest);
        // Taken before the push: waitForRead is given the total to reach, so the old count plus
        // one means this very push.
        const int pushes = int(mApp.readWords.count("TLD"));
        mApp.simulation->latestData().pushLatestData(imei);
        QVERIFY(mApp.waitForRead("TLD", pushes + 1));
        mPage.settleStars();
    }
    // An empty list of answers leaves the word received but unanswered. The page then stays
    // waiting until pushReply delivers a payload, so this must be set before the request goes out.
    void holdAnswers(const QString &word)
    {
        mApp.server.on(word, [](const DevServerFrame &) { return QByteArrayList(); });
    }
    // Sends a payload as if the server had answered, and returns once the app has read one more
    // frame of that word and the stars have settled.
    void pushReply(const QByteArray &payload, const QString &word)
    {
        const int before = int(mApp.readWords.count(word));
        mApp.server.push(payload);
        QVERIFY(mApp.waitForRead(word, before + 1));
        mPage.settleStars();
    }
    // Returns what the field holds after the typing, not what was typed, so a caller can see
    // refused keys: "1200034" comes back as "120003". Without a panel it returns a text that no
    // comparison expects, which fails readably instead of through a null pointer.
    QString typeTarget(const QString &keys)
    {
        QZ_ActivityTargetPanel *panel = mPage.page->targetEditing()->targetPanel();
        if (!panel)
            return QStringLiteral("<no panel>");
        panel->field()->setFocus();
        QTest::keyClicks(panel->field(), keys);
        return panel->field()->text();
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        // The login has sent frames of its own; dropping them lets a test read what the page sent.
        mApp.server.clearReceived();
    }
    // Runs after a failed test as well, so a clock fixed by one test does not reach the next.
    void cleanup()
    {
        mPage.close();
        QZ_Clock::reset();
        mApp.tearDown();
    }

    // The page asks for 30 days back up to today, both ends included, which makes 31 records. Day
    // texts have 14 digits, such as 20260228000000, while the request carries the first eight.
    void opensOnTodayWithTheSpan()
    {
        QVERIFY(mPage.open(vq71));
        QZ_ActivityViewController *page = mPage.page;
        const QString from = ActivityFixture::daysAgo(30).left(8);
        const QString to = ActivityFixture::today().left(8);
        // Waits for the watch command, so that the list of frames copied below already holds it.
        QVERIFY(mApp.server.waitForWord("CMD"));
        const QStringList sent = [&] {
            QStringList texts;
            for (const DevServerFrame &frame : mApp.server.receivedFrames())
                texts << frame.text();
            return texts;
        }();
        // Compares the end of the frame, from the JSON body on, and leaves the field after the
        // word open.
        QVERIFY(sent.filter("G_DAILY_ACTIVITY&").first().endsWith("&{\"dateFrom\":\"" + from + "\",\"dateTo\":\"" + to + "\",\"wearerId\":\"5001\"}"));
        QVERIFY(sent.contains("CMD&8015&" + vq71 + "&vq*upjb*up*" + vq71 + "*"));

        QCOMPARE(page->mActivityArr().size(), 31);
        QCOMPARE(page->mShowTimeStr(), ActivityFixture::today());
        QCOMPARE(page->mLastRequestTime(), ActivityFixture::daysAgo(30));
        QCOMPARE(page->title(), QZ_Clock::now().date().toString("yyyy.MM.dd"));
        QVERIFY(!page->requests()->isBusy());
        QVERIFY(!page->dayPage()->rightButton()->isVisible());
        QVERIFY(page->dayPage()->leftButton()->isVisible());
        // 3120 of 8000 at the demo's 120 cm and 25 kg.
        QCOMPARE(page->dayPage()->percentLabel()->text(), "39%");
        QCOMPARE(page->dayPage()->targetButton()->text(), "8000");
        QCOMPARE(page->dayPage()->stepsLabel()->text(), "3120步");
        QCOMPARE(page->dayPage()->distanceLabel()->text(), "951.6米");
        QCOMPARE(page->dayPage()->kcalLabel()->text(), "23.79大卡");
        QCOMPARE(page->dayPage()->circleView()->percent(), 0.39f);

        // The stars are the days of this week up to today that reached their target.
        const QStringList week = page->dayPage()->weekStars()->mOneWeekStrArr();
        QCOMPARE(week.size(), 7);
        QVERIFY(week.contains(ActivityFixture::today()));
        int lit = 0;
        for (int i = 0; i < 7; ++i) {
            const QString day = week.at(i);
            // Day texts are of fixed width with the year first, so comparing them as strings
            // compares the dates. Today is left out because its 3120 steps are short of 8000, and
            // later days of the week cannot be lit yet.
            const bool reached = day < ActivityFixture::today() && mPage.stepsOf(day) >= 8000;
            QCOMPARE(page->dayPage()->weekStars()->mOneWeekStarArr().at(i), reached);
            lit += reached;
        }
        QCOMPARE(page->dayPage()->weekStars()->starTexts().at(1), QString("您的孩子已经点亮了%1颗星").arg(lit));
    }

    // Asks for six days that the first load already brought, five days ago up to today. They must
    // replace their records: appending them would give 37 instead of 31.
    void spanAskedAgainLeavesNoDuplicates()
    {
        QVERIFY(mPage.open(vq71));
        QVERIFY(mPage.page->requests()->socketCall_getOneMonthActivity(ActivityFixture::daysAgo(5).left(8), ActivityFixture::today()));
        QVERIFY(mApp.waitForRead("R_G_DAILY_ACTIVITY", 2));
        QCOMPARE(mPage.page->mActivityArr().size(), 31);
        QStringList days;
        for (const QVariant &record : mPage.page->mActivityArr())
            days << record.toMap().value("activeDate").toString();
        days.removeDuplicates();
        QCOMPARE(days.size(), 31);
    }

    // The live count can raise today's steps but not lower them. 9100 of 8000 is 113.75 percent,
    // shown cut to 113%, and today's star lights up. The 5000 that follows and the 20000 from
    // another watch must both leave 9100 standing.
    void liveCountFollowsTodayOnly()
    {
        QVERIFY(mPage.open(vq71));
        pushSteps(vq71, 9100);
        QCOMPARE(mPage.stepsOf(ActivityFixture::today()), 9100);
        QCOMPARE(mPage.page->dayPage()->percentLabel()->text(), "113%");
        const QZ_ActivityWeekStars *stars = mPage.page->dayPage()->weekStars();
        // Today's place in the row depends on the weekday and on the day the week starts with, so
        // it is looked up.
        QCOMPARE(stars->mOneWeekStarArr().at(stars->mOneWeekStrArr().indexOf(ActivityFixture::today())), true);

        pushSteps(vq71, 5000); // lower
        pushSteps(p3708, 20000); // another watch
        QCOMPARE(mPage.stepsOf(ActivityFixture::today()), 9100);
        QCOMPARE(mPage.page->dayPage()->stepsLabel()->text(), "9100步");
    }

    // With yesterday as the one record held, a live count has no record of today to raise. It must
    // not create one, nor spill into yesterday's 700; the page goes on showing 0 steps for today.
    void liveCountWithoutTodayChangesNothing()
    {
        holdAnswers("G_DAILY_ACTIVITY");
        QVERIFY(mPage.open(vq71, {}, false));
        QVERIFY(mApp.server.waitForWord("G_DAILY_ACTIVITY"));
        const QString yesterday = ActivityFixture::daysAgo(1);
        pushReply("R_G_DAILY_ACTIVITY&0&1&[{\"activityDate\":\"" + yesterday.left(8).toLatin1() + "\",\"steps\":700,\"stepsTarget\":8000}]",
                  "R_G_DAILY_ACTIVITY");
        pushSteps(vq71, 9100);
        QCOMPARE(mPage.page->mActivityArr().size(), 1);
        QCOMPARE(mPage.stepsOf(yesterday), 700);
        QCOMPARE(mPage.page->dayPage()->stepsLabel()->text(), "0步");
    }

    // The replies marked 8051 answer the refresh of a single day, the number
    // arrowsMoveByCalendarDays finds in the request. Such a reply overwrites a record already held
    // and is otherwise dropped: today's 4000 adds nothing, while yesterday goes from 700 to 7100.
    void todayReplyReplacesOnlyAHeldDay()
    {
        holdAnswers("G_DAILY_ACTIVITY");
        QVERIFY(mPage.open(vq71, {}, false));
        QVERIFY(mApp.server.waitForWord("G_DAILY_ACTIVITY"));
        const QByteArray today = ActivityFixture::today().left(8).toLatin1();
        const QByteArray yesterday = ActivityFixture::daysAgo(1).left(8).toLatin1();
        pushReply("R_G_DAILY_ACTIVITY&0&1&[{\"activityDate\":\"" + yesterday + "\",\"steps\":700,\"stepsTarget\":8000}]",
                  "R_G_DAILY_ACTIVITY");
        pushReply("R_G_DAILY_ACTIVITY&0&8051&[{\"activityDate\":\"" + today + "\",\"steps\":4000,\"stepsTarget\":8000}]",
                  "R_G_DAILY_ACTIVITY");
        QCOMPARE(mPage.page->mActivityArr().size(), 1);
        QCOMPARE(mPage.page->dayPage()->stepsLabel()->text(), "0步");

        pushReply("R_G_DAILY_ACTIVITY&0&8051&[{\"activityDate\":\"" + yesterday + "\",\"steps\":7100,\"stepsTarget\":7000}]",
                  "R_G_DAILY_ACTIVITY");
        QCOMPARE(mPage.page->mActivityArr().size(), 1);
        QCOMPARE(mPage.stepsOf(ActivityFixture::daysAgo(1)), 7100);
    }

    void arrowsMoveByCalendarDays()
    {
        QVERIFY(mPage.open(vq71));
        QZ_ActivityViewController *page = mPage.page;
        page->dayPage()->leftButton()->click();
        QCOMPARE(page->mShowTimeStr(), ActivityFixture::daysAgo(1));
        QVERIFY(page->dayPage()->rightButton()->isVisible());
        // The target can be changed from today's page, not from a past day.
        QVERIFY(!page->dayPage()->targetButton()->isEnabled());
        QCOMPARE(page->dayPage()->stepsLabel()->text(), QString::number(mPage.stepsOf(ActivityFixture::daysAgo(1))) + "步");
        // Lets the time of the page transition pass before the next arrow is clicked.
        QZ_Timing::advance(QZ_ActivityViewController::kPageTransitionMsecs);

        mApp.server.clearReceived();
        page->dayPage()->rightButton()->click();
        QCOMPARE(page->mShowTimeStr(), ActivityFixture::today());
        QVERIFY(!page->dayPage()->rightButton()->isVisible());
        // The load on opening was the first read; coming back to today asks for that one day
        // again, and its reply is the second.
        QVERIFY(mApp.waitForRead("R_G_DAILY_ACTIVITY", 2));
        QCOMPARE(mApp.server.receivedFrames().first().text(),
                 "G_DAILY_ACTIVITY&8051&{\"dateFrom\":\"" + ActivityFixture::today().left(8) + "\",\"dateTo\":\""
                     + ActivityFixture::today().left(8) + "\",\"wearerId\":\"5001\"}");
        // The refreshed day took the place of its old record.
        QCOMPARE(page->mActivityArr().size(), 31);

        // Thirty steps back from today end exactly on the first day of the span, where the left
        // arrow disappears. The action is called directly, so no transition time has to pass
        // between steps.
        for (int i = 0; i < 30; ++i)
            page->leftBtnAction();
        QCOMPARE(page->mShowTimeStr(), page->mLastRequestTime());
        QVERIFY(!page->dayPage()->leftButton()->isVisible());
    }

    // Seven days back lands in the week before, whatever weekday it is, so the results of two
    // different weeks are under way. After they settle, the row must still show the week with
    // today in it.
    void aStarResultForADayNoLongerShownIsDropped()
    {
        QVERIFY(mPage.open(vq71));
        QZ_ActivityViewController *page = mPage.page;
        // A week back is judged on the worker; back on today the cached week is drawn at once.
        for (int i = 0; i < 7; ++i)
            page->leftBtnAction();
        for (int i = 0; i < 7; ++i)
            page->rightBtnAction();
        mPage.settleStars();
        QVERIFY(page->dayPage()->weekStars()->mOneWeekStrArr().contains(ActivityFixture::today()));
    }

    // Thirty calendar days before 30 March is 28 February. The time zone belongs to the whole
    // process, so the old one is kept and put back.
    void spanStartIsCalendarDaysAcrossAClockChange()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // Half past midnight, the day after clocks went forward: 30 × 24 hours back is the evening
        // of a day too early.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 30), QTime(0, 30)));
        // Results are copied out first and checked after the zone is restored, since a failing
        // QVERIFY returns at once and would leave Berlin time to the tests that follow.
        const bool opened = mPage.open(vq71);
        const QString start = mPage.page ? mPage.page->mLastRequestTime() : QString();
        const int days = mPage.page ? int(mPage.page->mActivityArr().size()) : 0;
        // qgetenv gives a null array for a variable that was not set, so unset and empty are told
        // apart.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QVERIFY(opened);
        QCOMPARE(start, "20260228000000");
        QCOMPARE(days, 31);
    }

    // The same guardian without admin rights is refused on one watch, with a toast and no panel,
    // and let through on the other. The rule thus depends on the watch as well as on isAdmin.
    void targetIsOnlyForTheAdministratorOfAP3708()
    {
        QVERIFY(mPage.open(p3708, {{"isAdmin", false}}));
        mApp.notifier.clear();
        mPage.page->dayPage()->targetButton()->click();
        QCOMPARE(toastTexts(), QStringList{"只有管理员可以设置哦!"});
        QVERIFY(!mPage.page->targetEditing()->targetPanel());
        mPage.close();

        QVERIFY(mPage.open(vq18w, {{"isAdmin", false}}));
        mPage.page->dayPage()->targetButton()->click();
        QVERIFY(mPage.page->targetEditing()->targetPanel());
    }

    // An empty alert or toast column means that none may appear. Alerts are written as title and
    // message with a bar between them.
    void targetChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("toast");
        QTest::newRow("zero") << "0" << "温馨提示|最少输入1步" << "";
        QTest::newRow("empty") << "" << "温馨提示|最少输入1步" << "";
        QTest::newRow("the current target") << "8000" << "" << "请设置一个不同的目标";
    }
    // In each row the panel closes and nothing is sent, whichever message appears.
    void targetChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, alert);
        QFETCH(QString, toast);
        QVERIFY(mPage.open(vq71));
        mApp.notifier.clear();
        mApp.server.clearReceived();
        mPage.page->dayPage()->targetButton()->click();
        // The row with nothing typed expects an empty text, so the field has to open blank rather
        // than filled with the current target.
        QCOMPARE(typeTarget(typed), typed);
        mPage.page->targetEditing()->targetPanel()->confirmButton()->click();
        QCOMPARE(mApp.alertTexts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(toastTexts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QVERIFY(!mPage.page->targetEditing()->targetPanel());
        QCOMPARE(mApp.server.countOf("S_ACT_CFG"), 0);
    }

    // The target stored on confirmation must be the one that was sent, not what the panel holds
    // when the reply arrives. The answer is held back so that the panel can be reopened in
    // between.
    void aConfirmedTargetIsTheOneSent()
    {
        QVERIFY(mPage.open(vq71));
        holdAnswers("S_ACT_CFG");
        mPage.page->dayPage()->targetButton()->click();
        QCOMPARE(typeTarget("1200034"), "120003"); // a seventh character is refused
        mPage.page->targetEditing()->targetPanel()->confirmButton()->click();
        QVERIFY(mApp.server.waitForWord("S_ACT_CFG"));
        QVERIFY(mApp.server.receivedFrames().last().text().endsWith("&{\"stepsTarget\":120003,\"wearerId\":\"5001\"}"));
        QVERIFY(mPage.page->requests()->isBusy());

        // The panel opened again holds something else when the confirmation comes.
        mPage.page->dayPage()->targetButton()->click();
        // Typed but not confirmed. If the reply handler read the field, the target would become 5
        // instead of 120003.
        typeTarget("5");
        mApp.notifier.clear();
        pushReply("R_S_ACT_CFG&0&1&设置成功", "R_S_ACT_CFG");
        QCOMPARE(mPage.targetOf(ActivityFixture::today()), 120003);
        QCOMPARE(mPage.page->dayPage()->targetButton()->text(), "120003");
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QVERIFY(!mPage.page->requests()->isBusy());
    }

    void theDatePanelAsksAgainForADayBeforeTheLastStored()
    {
        QVERIFY(mPage.open(vq71));
        QZ_ActivityViewController *page = mPage.page;
        const QDate today = QZ_Clock::now().date();
        page->dayPage()->targetButton()->click();
        QVERIFY(page->targetEditing()->targetPanel());
        // One button serves both steps: the first click closes the target panel and raises the
        // date panel, the second confirms the date. Its text changes to match.
        page->calendarButton()->click();
        QVERIFY(!page->targetEditing()->targetPanel());
        QZ_PickerPanel *panel = page->datePicking()->datePanel();
        QVERIFY(panel && panel->isUp());
        QCOMPARE(page->calendarButton()->text(), "确定");
        QCOMPARE(panel->date(), today);
        // Bounded by the span start and today.
        panel->setDate(today.addDays(-40));
        QCOMPARE(panel->date(), today.addDays(-30));
        panel->setDate(today.addDays(3));
        QCOMPARE(panel->date(), today);

        panel->setDate(today.addDays(-10));
        mApp.server.clearReceived();
        page->calendarButton()->click();
        QCOMPARE(page->calendarButton()->text(), "日历");
        QVERIFY(!panel->isUp());
        QVERIFY(mApp.waitForRead("R_G_DAILY_ACTIVITY", 2));
        mPage.settleStars();
        QCOMPARE(mApp.server.countOf("G_DAILY_ACTIVITY"), 1);
        // The request runs from the picked day up to today, not for that day alone. Its eleven
        // days are already held, so the count stays at 31.
        QVERIFY(mApp.server.receivedFrames().first().text().endsWith(
            "&{\"dateFrom\":\"" + ActivityFixture::daysAgo(10).left(8) + "\",\"dateTo\":\"" + ActivityFixture::today().left(8) + "\",\"wearerId\":\"5001\"}"));
        QCOMPARE(page->mShowTimeStr(), ActivityFixture::daysAgo(10));
        QCOMPARE(page->title(), today.addDays(-10).toString("yyyy.MM.dd"));
        QCOMPARE(page->mActivityArr().size(), 31);

        // Opened again on the last choice; a tap beside the picker closes it and the day stays.
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs);
        page->calendarButton()->click();
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs);
        QCOMPARE(panel->date(), today.addDays(-10));
        // Changed without confirming, so closing the panel must discard it and leave the page ten
        // days back.
        panel->setDate(today.addDays(-3));
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!panel->isUp());
        QCOMPARE(page->calendarButton()->text(), "日历");
        QCOMPARE(page->mShowTimeStr(), ActivityFixture::daysAgo(10));
    }

    // Picks today and then moves the clock back a day, which puts the picked day in the future.
    // The page falls back to the new today; both expected values are read after the clock has
    // moved.
    void aPickedDayLaterThanNowShowsTodayWithoutARequest()
    {
        QVERIFY(mPage.open(vq71));
        QZ_ActivityViewController *page = mPage.page;
        page->calendarButton()->click();
        page->datePicking()->datePanel()->setDate(QZ_Clock::now().date());
        // The clock was put back while the panel was up.
        QZ_Clock::setFixedNow(QZ_Clock::now().addDays(-1));
        mApp.server.clearReceived();
        page->calendarButton()->click();
        QCOMPARE(page->mShowTimeStr(), ActivityFixture::today());
        QCOMPARE(page->title(), QZ_Clock::now().date().toString("yyyy.MM.dd"));
        QVERIFY(!page->requests()->isBusy()); // nothing was asked
    }
};

// A class with Q_OBJECT inside a .cpp file needs its generated moc file included after the class.
QZ_TEST_REGISTER(TstActivity)
#include "tst_activity.moc"
