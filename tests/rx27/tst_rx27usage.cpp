/*
 * Drives the week chart and the day screen behind it as a user would, then compares their labels,
 * positions and requests with what the simulated service was told to answer. Operation 22 brings
 * the week's totals and operation 23 one day's records. A test that needs a special answer scripts
 * it before opening the screen, because the request goes out on opening. The clock is fixed for
 * every test, so dates, columns and expected texts follow from one known moment.
 */
#include "AppDelegate.h"
#include "DevServerSecondFamilyControl.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_PushService.h"
#include "QZ_RX27DayRecordViewController.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27RecordLineView.h"
#include "QZ_RX27RecordTableViewCell.h"
#include "QZ_RecycledRowList.h"
#include "QZ_RX27Screens.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <ctime>

namespace {
// Most tests use this device; the other one serves only as the target of an unbinding that must
// leave the open screens alone.
const QString kUsageDevice = QStringLiteral("868000000000017");
const QString kUsageOtherDevice = QStringLiteral("868000000000025");
// A Tuesday: the week runs from Wednesday 9 to Tuesday 15, Saturday and Sunday in columns 3 and 4.
const QDateTime kUsageNow(QDate(2026, 12, 15), QTime(10, 0));

// Wraps the records in the envelope of a successful answer, error 0 with an empty message, so a
// test spells out only its data. Malformed bodies are written by hand instead.
QByteArray reply(const QJsonArray &data)
{
    return QJsonDocument(QJsonObject{{"error", 0}, {"msg", ""}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Counts from the application's clock, so it follows the fixed time: at 15 December, 6 gives
// 2026-12-09, the oldest column, and -1 gives 2026-12-16, a day still to come.
QString daysAgo(int days)
{
    return QZ_Clock::now().date().addDays(-days).toString("yyyy-MM-dd");
}

// The process's local time zone for one test.
class LocalZone {
public:
    // Both old values must be read before the body overwrites the variable. The C library keeps
    // its own copy of the zone, so tzset has to follow each change for local times to use it.
    explicit LocalZone(const QByteArray &zone) : mOld(qgetenv("TZ")), mHadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Restores the zone on leaving the scope, which also covers a failed QCOMPARE or QVERIFY,
    // since these return from the test early.
    ~LocalZone()
    {
        if (mHadOld)
            qputenv("TZ", mOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray mOld;
    // Tells an unset variable from an empty one; qgetenv returns an empty array for both, and they
    // must be restored differently.
    bool mHadOld;
};
} // namespace

// The usage chart and a day's records in a phone window, opened by name as the home tab opens
// the week screen, against the simulated service; days open by taps on their buttons.
class TstRX27Usage : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;

    // Returns a record by value, so a test may drop or add fields without touching the world's
    // data.
    QVariantMap device(const QString &imei = kUsageDevice) const { return RX27PhoneWindow::deviceRecord(world, imei); }

    // Callers read the labels and the received requests straight after this returns, so scripted
    // replies and expected warnings must be in place before the call.
    QZ_RX27OperateLogViewController *openWeek(const QVariantMap &record)
    {
        return phone.push<QZ_RX27OperateLogViewController>("QZ_RX27OperateLogViewController", record);
    }


    // Keeps the order in which the service lists its requests, so first() is the earliest of that
    // operation. Callers check the size where a repeated request would matter.
    QList<DevServerSecondFamily::Received> receivedOf(int opt) const
    {
        QList<DevServerSecondFamily::Received> found;
        for (const auto &in : world.service.received())
            if (in.opt == opt)
                found << in;
        return found;
    }

    // Column 0 is the oldest day and 6 is today. Returns null when the tap left some other screen
    // on top, so callers verify the result before relying on it; the wait lets the records arrive
    // first.
    QZ_RX27DayRecordViewController *openDay(QZ_RX27OperateLogViewController *week, int column)
    {
        WindowInput::tap(week->mBtnArr().at(column));
        RX27PhoneWindow::settle();
        auto *day = qobject_cast<QZ_RX27DayRecordViewController *>(phone.base->topViewController());
        if (day)
            RX27PhoneWindow::waitForSlot(day);
        return day;
    }

    // The table is read until it has no cell for the next row, so an empty table gives an empty
    // list. A cell of another class would show up as a null entry rather than shorten the list.
    static QList<QZ_RX27RecordTableViewCell *> rows(QZ_RX27DayRecordViewController *day)
    {
        QList<QZ_RX27RecordTableViewCell *> cells;
        for (int row = 0; day->mRecordTableView()->cellForRow(row); ++row)
            cells << qobject_cast<QZ_RX27RecordTableViewCell *>(day->mRecordTableView()->cellForRow(row));
        return cells;
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    // Runs before each test, and also before each row of a data-driven one, so neither scripted
    // replies nor pushed screens carry over.
    void init()
    {
        world.setUp();
        // The world's set-up puts the real clock back: the day is fixed after it.
        QZ_Clock::setFixedNow(kUsageNow);
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        phone.open();
    }
    // The window goes first, so that its screens are closed while the service they talk to is
    // still there.
    void cleanup()
    {
        phone.close();
        world.tearDown();
        QZ_Clock::reset();
    }

    void theWeekEndsTodayWithItsWeekendInRed()
    {
        QZ_RX27OperateLogViewController *week = openWeek(device());
        QVERIFY(week);
        QCOMPARE(week->title(), QStringLiteral("使用记录"));
        const auto asked = receivedOf(22);
        // Opening the screen must ask exactly once; a second request would fail here even if the
        // chart looked right.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().problem, QString());
        QCOMPARE(asked.first().info, (QJsonObject{{"imei", kUsageDevice},
                                                  {"opratorId", device().value("relationshipId").toString()},
                                                  {"queryDate", "2026-12-15"}}));
        QCOMPARE(week->mDayStrArr(), (QStringList{"2026-12-09", "2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13",
                                                  "2026-12-14", "2026-12-15"}));
        QStringList days, weekdays;
        QList<bool> red;
        for (int i = 0; i < 7; ++i) {
            days << week->mBtnArr().at(i)->text();
            weekdays << week->mWeekArr().at(i)->text();
            // A widget's palette is settled only when it is polished, which Qt may put off until
            // it is shown; without this the colour read next could be the default.
            week->mWeekArr().at(i)->ensurePolished();
            red << (week->mWeekArr().at(i)->palette().color(QPalette::WindowText) == QColor(Qt::red));
        }
        QCOMPARE(days, (QStringList{"9", "10", "11", "12", "13", "14", "15"}));
        QCOMPARE(weekdays, (QStringList{"三", "四", "五", "六", "日", "一", "二"}));
        QCOMPARE(red, (QList<bool>{false, false, false, true, true, false, false}));
    }

    // Both times are chosen so that stepping back by 24-hour blocks misses a day. Six blocks
    // before 31 March 00:30 is 24 March 23:30, as one day had 23 hours; six before 27 October
    // 23:30 is 22 October 00:30, as one had 25. Calendar days give the 25th and the 21st.
    void sevenCalendarDaysAcrossAChangeOfClocks_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("oldest");
        // Clocks go forward on 29 March and back on 25 October in Berlin.
        QTest::newRow("spring forward, just after midnight") << QByteArray("Europe/Berlin")
                                                              << QDateTime(QDate(2026, 3, 31), QTime(0, 30)) << "2026-03-25";
        QTest::newRow("fall back, just before midnight") << QByteArray("Europe/Berlin")
                                                          << QDateTime(QDate(2026, 10, 27), QTime(23, 30)) << "2026-10-21";
    }
    void sevenCalendarDaysAcrossAChangeOfClocks()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, oldest);
        LocalZone local(zone);
        // Built anew from date and time so that the wall time is taken in the zone just set, not
        // in the one in force when the data row was made.
        QZ_Clock::setFixedNow(QDateTime(now.date(), now.time()));
        QZ_RX27OperateLogViewController *week = openWeek(device());
        QStringList expected;
        // Works on plain dates, which know no zone, so the expected list cannot suffer from the
        // clock change under test.
        for (int i = 0; i < 7; ++i)
            expected << QDate::fromString(oldest, "yyyy-MM-dd").addDays(i).toString("yyyy-MM-dd");
        QCOMPARE(week->mDayStrArr(), expected);
    }

    // The chart is 200 high for 480 minutes, with y growing downwards: 120 minutes stand at 200 -
    // 120 * 200 / 480 = 150. Anything over 480 gets one fixed place, -17, and the label ">480".
    // Digits in a string count as a number; other text and negative totals count as 0.
    void circlesStandByTheMinutes_data()
    {
        QTest::addColumn<QJsonValue>("total");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("y");
        QTest::newRow("0: bottom") << QJsonValue(0) << "0" << 200.0;
        QTest::newRow("240: middle") << QJsonValue(240) << "240" << 100.0;
        QTest::newRow("480: top") << QJsonValue(480) << "480" << 0.0;
        QTest::newRow("481: above the top") << QJsonValue(481) << ">480" << -17.0;
        QTest::newRow("digits") << QJsonValue("120") << "120" << 150.0;
        QTest::newRow("no number") << QJsonValue("lots") << "0" << 200.0;
        QTest::newRow("negative") << QJsonValue(-30) << "0" << 200.0;
    }
    void circlesStandByTheMinutes()
    {
        QFETCH(QJsonValue, total);
        QFETCH(QString, label);
        QFETCH(double, y);
        // The only record is today's, so its total belongs in column 6.
        world.service.scriptRawReply(22, reply({QJsonObject{{"createDate", daysAgo(0)}, {"total", total}}}));
        QZ_RX27OperateLogViewController *week = openWeek(device());
        // The expected y values hold only for this height, so a changed layout fails here first.
        QCOMPARE(week->mDrawLineView()->height(), 200);
        QCOMPARE(week->mMinArr().at(6)->text(), label);
        QVERIFY(week->mCircleArr().at(6)->isVisible());
        QCOMPARE(week->circleCentreInChart(6).y(), y);
        // The circle stays in view above the chart area.
        QVERIFY(week->mCircleArr().at(6)->geometry().top() >= 0);
        // The line must run through the circle itself, also when that lies above the chart at -17.
        QCOMPARE(week->mLineView()->mPointsArr().at(6), week->circleCentreInChart(6));
    }

    // An empty list is still a successful answer: all seven circles show and the line has seven
    // points, each at the bottom and each further right than the one before.
    void aWeekWithoutTotalsLiesOnTheBottomLine()
    {
        world.service.scriptRawReply(22, reply({}));
        QZ_RX27OperateLogViewController *week = openWeek(device());
        const QList<QPointF> points = week->mLineView()->mPointsArr();
        QCOMPARE(points.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(week->mMinArr().at(i)->text(), QStringLiteral("0"));
            QVERIFY(week->mCircleArr().at(i)->isVisible());
            QCOMPARE(points.at(i).y(), 200.0);
            QCOMPARE(points.at(i), week->circleCentreInChart(i));
            if (i > 0)
                QVERIFY(points.at(i).x() > points.at(i - 1).x());
        }
    }

    void untilTheAnswerNoCircleShows()
    {
        // Must come before the request. It also makes the warning obligatory, as Qt Test fails a
        // test whose expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
        world.service.scriptHttpStatus(22, 500);
        QZ_RX27OperateLogViewController *week = openWeek(device());
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(week->mMinArr().at(i)->text(), QStringLiteral("0"));
            QVERIFY(!week->mCircleArr().at(i)->isVisible());
        }
        // This is what sets a failed request apart from a week of zeros: the labels read "0" in
        // both, but here there are neither circles nor line points.
        QVERIFY(week->mLineView()->mPointsArr().isEmpty());
    }

    // Today's first record has no total and is passed over, the next sets 30, and the later 90
    // changes nothing. The records of 7 days ago and of tomorrow fall just outside the week and
    // must not land in an edge column; the one of 6 days ago fills column 0.
    void eachDayTakesItsFirstTotal()
    {
        world.service.scriptRawReply(
            22, reply({QJsonObject{{"createDate", daysAgo(0)}},
                       QJsonObject{{"createDate", daysAgo(0)}, {"total", 30}},
                       QJsonObject{{"createDate", daysAgo(0)}, {"total", 90}},
                       QJsonObject{{"createDate", daysAgo(7)}, {"total", 100}},
                       QJsonObject{{"createDate", daysAgo(-1)}, {"total", 100}},
                       QJsonObject{{"createDate", daysAgo(6)}, {"total", 60}}}));
        QZ_RX27OperateLogViewController *week = openWeek(device());
        QStringList labels;
        for (QLabel *label : week->mMinArr())
            labels << label->text();
        QCOMPARE(labels, (QStringList{"60", "0", "0", "0", "0", "0", "30"}));
    }

    // No reply is scripted, so the totals come from the world's own data. The 25 minutes 30
    // seconds used today appear as 25, without the half minute.
    void theWorldsWeekIsDrawn()
    {
        QZ_RX27OperateLogViewController *week = openWeek(device());
        QStringList labels;
        for (QLabel *label : week->mMinArr())
            labels << label->text();
        // Today at 10:00 counts the one use over by then, 07:20:00 to 07:45:30.
        QCOMPARE(labels, (QStringList{"60", "120", "45", "75", "35", "90", "25"}));
    }

    // The day list must agree with the chart: the one use listed is the one behind today's 25
    // minutes. A past day, such as the one in the next test, lists four.
    void todayShowsOnlyTheUsesOverByNow()
    {
        QZ_RX27OperateLogViewController *week = openWeek(device());
        QZ_RX27DayRecordViewController *day = openDay(week, 6);
        QVERIFY(day);
        QCOMPARE(receivedOf(23).first().info.value("queryDate").toString(), QStringLiteral("2026-12-15"));
        const QList<QZ_RX27RecordTableViewCell *> uses = rows(day);
        QCOMPARE(uses.size(), 1);
        QCOMPARE(uses.first()->mDateLabel()->text(), QStringLiteral("  07:20:00-07:45:30  "));
    }

    void aDayButtonOpensThatDaysRecords()
    {
        QZ_RX27OperateLogViewController *week = openWeek(device());
        // Column 2 is two days after 9 December, hence the queryDate of 2026-12-11 below.
        QZ_RX27DayRecordViewController *day = openDay(week, 2);
        QVERIFY(day);
        QCOMPARE(day->title(), QStringLiteral("使用情况"));
        const auto asked = receivedOf(23);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().problem, QString());
        QCOMPARE(asked.first().info.value("queryDate").toString(), QStringLiteral("2026-12-11"));
        QCOMPARE(asked.first().info.value("imei").toString(), kUsageDevice);
        QCOMPARE(rows(day).size(), 4);
        QCOMPARE(rows(day).first()->mDateLabel()->text(), QStringLiteral("  07:20:00-07:45:30  "));
        QCOMPARE(rows(day).first()->mTitleLabel()->text(), QStringLiteral("故事"));
        QCOMPARE(rows(day).first()->mContentLabel()->text(), QStringLiteral("听了《小红帽》和《三只小猪》"));
        // The pill is 140 wide unless its time needs more; the function follows it.
        const QLabel *pill = rows(day).first()->mDateLabel();
        QCOMPARE(pill->geometry().topLeft(), QPoint(20, 15));
        QVERIFY(pill->width() >= 140);
        QVERIFY(pill->width() >= pill->fontMetrics().horizontalAdvance(pill->text()));
        // QRect::right() is the last pixel inside the rectangle, so adding 11 leaves a gap of 10.
        // A pill of 140 at x 20 ends at 159 and the title starts at 170.
        QCOMPARE(rows(day).first()->mTitleLabel()->geometry().left(), pill->geometry().right() + 11);
    }

    // The times are seconds since 1970 in UTC, shown eight hours ahead: 3600 is 01:00 UTC and
    // reads 09:00:00. A value that is missing, not a number or too large counts as 0 and reads
    // 08:00:00, while the other end of the same record keeps its own time.
    void recordTimesShowInLocalTime_data()
    {
        QTest::addColumn<QJsonValue>("start");
        QTest::addColumn<QJsonValue>("end");
        QTest::addColumn<QString>("pill");
        QTest::newRow("numbers") << QJsonValue(3600) << QJsonValue(7200) << "  09:00:00-10:00:00  ";
        QTest::newRow("digits") << QJsonValue("3600") << QJsonValue("7200") << "  09:00:00-10:00:00  ";
        QTest::newRow("missing end") << QJsonValue(3600) << QJsonValue(QJsonValue::Undefined) << "  09:00:00-08:00:00  ";
        QTest::newRow("no number") << QJsonValue("soon") << QJsonValue(true) << "  08:00:00-08:00:00  ";
        QTest::newRow("beyond any clock") << QJsonValue(1e300) << QJsonValue(7200) << "  08:00:00-10:00:00  ";
    }
    void recordTimesShowInLocalTime()
    {
        QFETCH(QJsonValue, start);
        QFETCH(QJsonValue, end);
        QFETCH(QString, pill);
        // Set before the screen opens, because the pill's text is made from the local zone when
        // the records arrive.
        LocalZone local("Asia/Shanghai");
        QJsonObject record{{"startTime", start}, {"functionName", "故事"}, {"title", "听故事"}};
        // An undefined value stands for a record that lacks the field altogether.
        if (!end.isUndefined())
            record.insert("endTime", end);
        world.service.scriptRawReply(23, reply({record}));
        QZ_RX27DayRecordViewController *day = openDay(openWeek(device()), 6);
        QCOMPARE(rows(day).size(), 1);
        QCOMPARE(rows(day).first()->mDateLabel()->text(), pill);
    }

    // An empty list and absent data both mean a day without use and stay silent. Data of the wrong
    // shape raises the failure toast, and one bad entry rejects the whole list: the valid record
    // beside it is not shown either.
    void aDayWithoutRecordsIsAnEmptyTable_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << reply({}) << "";
        QTest::newRow("no data") << QByteArray(R"({"error":0,"msg":""})") << "";
        QTest::newRow("data that is no list: malformed")
            << QByteArray(R"({"error":0,"msg":"","data":{"startTime":1}})") << "网络请求失败";
        QTest::newRow("a record that is no record: malformed")
            << QByteArray(R"({"error":0,"msg":"","data":[{"startTime":1},"听故事"]})") << "网络请求失败";
    }
    void aDayWithoutRecordsIsAnEmptyTable()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        world.service.scriptRawReply(23, body);
        // Expected only for the malformed rows, since the silent ones log no such warning and
        // waiting for it would fail them.
        if (!toast.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: reply of operation 23: \"data"));
        QZ_RX27DayRecordViewController *day = openDay(openWeek(device()), 6);
        QVERIFY(day);
        QVERIFY(rows(day).isEmpty());
        // Compares the whole list, so a toast on a silent row fails, and so does a second one on a
        // malformed row.
        QCOMPARE(QZTestWorld::notifier().textsOfKind("toast"), toast.isEmpty() ? QStringList() : QStringList{toast});
    }

    // The device record carries no queryDate, so the screen has to take the day from the clock. It
    // is pushed directly because opening it through a day button would supply a date.
    void aDayScreenWithoutADayAsksForToday()
    {
        auto *day = new QZ_RX27DayRecordViewController;
        day->setMDeviceInfo(device());
        phone.base->pushViewController(day);
        RX27PhoneWindow::settle();
        QVERIFY(RX27PhoneWindow::waitForSlot(day));
        QCOMPARE(receivedOf(23).size(), 1);
        QCOMPARE(receivedOf(23).first().info.value("queryDate").toString(), QStringLiteral("2026-12-15"));
    }

    void nothingIsAskedWithoutTheRelation_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::newRow("no relation") << "relationshipId";
        QTest::newRow("no imei") << "imei";
    }
    // Each screen needs both the imei and the relation; with either gone it creates no request
    // handler at all.
    void nothingIsAskedWithoutTheRelation()
    {
        QFETCH(QString, dropped);
        QVariantMap record = device();
        record.remove(dropped);
        QZ_RX27OperateLogViewController *week = openWeek(record);
        QVERIFY(!week->mHttpHandler());
        auto *day = new QZ_RX27DayRecordViewController;
        // A day is given so that the dropped field is the only thing missing from the record.
        record.insert("queryDate", "2026-12-14");
        day->setMDeviceInfo(record);
        phone.base->pushViewController(day);
        RX27PhoneWindow::settle();
        QVERIFY(!day->mHttpHandler());
        // Covers both screens and every operation, so a request under another number would be
        // caught too.
        QVERIFY(world.service.received().isEmpty());
    }

    // It is the week screen that reacts, and only to its own device. The last row shows this: a
    // day screen with no week below it stays open even when its own device is unbound.
    void anUnbindingPushTakesTheWeekBackToTheRoot_data()
    {
        QTest::addColumn<QString>("unbound");
        QTest::addColumn<bool>("withWeek");
        QTest::addColumn<bool>("closes");
        QTest::newRow("this device, week and day") << kUsageDevice << true << true;
        QTest::newRow("another device") << kUsageOtherDevice << true << false;
        QTest::newRow("a day screen alone") << kUsageDevice << false << false;
    }
    void anUnbindingPushTakesTheWeekBackToTheRoot()
    {
        QFETCH(QString, unbound);
        QFETCH(bool, withWeek);
        QFETCH(bool, closes);
        // Taken before anything is pushed, to compare with whatever is on top after the push
        // message.
        QZ_BaseViewController *root = phone.base->topViewController();
        if (withWeek) {
            QVERIFY(openDay(openWeek(device()), 5));
        } else {
            auto *day = new QZ_RX27DayRecordViewController;
            day->setMDeviceInfo(device());
            phone.base->pushViewController(day);
            RX27PhoneWindow::settle();
            QVERIFY(RX27PhoneWindow::waitForSlot(day));
        }
        const int depth = int(phone.base->viewControllers().size());
        // The control command unbinds the device on the service and answers with lines: the first
        // holds the push as JSON, the last says "ok". Feeding that payload to the application
        // tests it against the message the service itself produces.
        const QStringList answer = DevServerSecondFamilyControl::execute(world.service, {"unbind", unbound, "10001"});
        QCOMPARE(answer.last(), QStringLiteral("ok"));
        const QJsonObject push = QJsonDocument::fromJson(answer.first().toUtf8()).object();
        // The application hears the push layer through its delegate.
        AppDelegate delegate;
        QZ_PushService::shared()->feedRemoteNotification(push.value("payload").toObject().toVariantMap());
        RX27PhoneWindow::settle();
        QCOMPARE(phone.base->topViewController() == root, closes);
        // Checking the depth as well as the top screen shows that week and day are both gone when
        // it closes, and that nothing was pushed or removed when it does not.
        QCOMPARE(int(phone.base->viewControllers().size()), closes ? 1 : depth);
    }
};

QZ_TEST_REGISTER(TstRX27Usage)
#include "tst_rx27usage.moc"
