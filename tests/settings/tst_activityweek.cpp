#include "QZTest.h"
#include "QZ_ActivityDays.h"
#include "QZ_ActivityStarEvaluator.h"
#include "QZ_ActivityWeek.h"

#include <QSignalSpy>

namespace {
QString day(int year, int month, int dayOfMonth)
{
    return QZ_ActivityDays::dayText(QDate(year, month, dayOfMonth));
}

QVariantMap dayRecord(const QString &dayText, const QVariant &steps, const QVariant &target = {})
{
    QVariantMap map{{"activeDate", dayText}, {"steps", steps}};
    if (target.isValid())
        map.insert("targetSteps", target);
    return map;
}
} // namespace

// The week row of the activity page: which seven days, which are lit, and the worker that judges
// them handing results back in order. Also the day records kept one per day.
class TstActivityWeek : public QObject {
    Q_OBJECT

private slots:
    void weekDays_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("first");
        // 2026-12-13 is a Sunday.
        QTest::newRow("Chinese Sunday: the Monday before") << "zh-Hans-CN" << day(2026, 12, 13) << day(2026, 12, 7);
        QTest::newRow("English Sunday: that Sunday") << "en-US" << day(2026, 12, 13) << day(2026, 12, 13);
        QTest::newRow("Chinese Wednesday") << "zh-Hant" << day(2026, 12, 9) << day(2026, 12, 7);
        QTest::newRow("English Saturday") << "en-GB" << day(2026, 12, 12) << day(2026, 12, 6);
        QTest::newRow("Chinese Monday is its own start") << "zh" << day(2026, 12, 7) << day(2026, 12, 7);
        // Europe and the US change their clocks inside these weeks.
        QTest::newRow("week of a spring change") << "en-US" << day(2026, 3, 31) << day(2026, 3, 29);
        QTest::newRow("week of an autumn change") << "zh" << day(2026, 10, 25) << day(2026, 10, 19);
    }
    void weekDays()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QFETCH(QString, first);
        const QStringList week = QZ_ActivityWeek::getOneWeekDateStr(shown, QZ_ActivityWeek::startsOnMonday(language));
        QCOMPARE(week.size(), 7);
        QCOMPARE(week.first(), first);
        QVERIFY(week.contains(shown));
        for (int i = 1; i < 7; ++i)
            QCOMPARE(QZ_ActivityDays::dateOfDayText(week.at(i)), QZ_ActivityDays::dateOfDayText(week.at(i - 1)).addDays(1));
    }

    void stars()
    {
        const QStringList week = QZ_ActivityWeek::getOneWeekDateStr(day(2026, 12, 9), true); // 7th to 13th
        const QVariantList days{dayRecord(day(2026, 12, 7), 1200, 1000),   // reached
                                dayRecord(day(2026, 12, 8), 999, 1000),    // short by one
                                dayRecord(day(2026, 12, 9), 0, 1000),      // the shown day's stored record
                                dayRecord(day(2026, 12, 10), 500, 0),      // a target of 0 is never reached
                                dayRecord(day(2026, 12, 12), 9000, 8000)}; // after today
        // The shown record is taken as handed over; a day without target needs 1000.
        const QVariantMap shown = dayRecord(day(2026, 12, 9), 1000);
        const QList<bool> lit = QZ_ActivityWeek::calculateOneWeekStar(week, shown, days, day(2026, 12, 11));
        QCOMPARE(lit, (QList<bool>{true, false, true, false, false, false, false}));
    }

    void evaluatorKeepsOrder()
    {
        QZ_ActivityStarEvaluator evaluator;
        QSignalSpy spy(&evaluator, &QZ_ActivityStarEvaluator::evaluated);
        const QString today = day(2026, 12, 13);
        for (int i = 1; i <= 20; ++i)
            evaluator.schedule({dayRecord(day(2026, 11, i), 2000, 1000), {}, today, true});
        evaluator.waitForDone();
        QCoreApplication::sendPostedEvents(&evaluator);
        QCOMPARE(spy.size(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(spy.at(i).at(0).value<QZ_ActivityWeek::Stars>().shownDay, day(2026, 11, i + 1));
    }

    void daysAreKeptOncePerDay()
    {
        QZ_ActivityDays days;
        days.mergeSpan({dayRecord(day(2026, 12, 12), 100), dayRecord(day(2026, 12, 10), 50), dayRecord(day(2026, 12, 11), 70)});
        days.mergeSpan({dayRecord(day(2026, 12, 11), 80), dayRecord(day(2026, 12, 12), 120)});
        QCOMPARE(days.records().size(), 3);
        QCOMPARE(days.records().first().toMap().value("activeDate").toString(), day(2026, 12, 10));
        QCOMPARE(QZ_ActivityDays::stepsOf(days.recordOfDay(day(2026, 12, 11))), 80);

        QVERIFY(!days.raiseSteps(day(2026, 12, 12), 110)); // lower
        QVERIFY(!days.raiseSteps(day(2026, 12, 13), 500)); // not held
        QVERIFY(days.raiseSteps(day(2026, 12, 12), 130));
        QCOMPARE(QZ_ActivityDays::stepsOf(days.recordOfDay(day(2026, 12, 12))), 130);
        QVERIFY(!days.replaceDay(dayRecord(day(2026, 12, 9), 1)));
        QCOMPARE(days.records().size(), 3);
        // A record held without figures reads as no steps against 1000.
        QCOMPARE(QZ_ActivityDays::targetOf(days.recordOfDay(day(2026, 12, 1))), 1000);
        QCOMPARE(QZ_ActivityDays::stepsOf(dayRecord(day(2026, 12, 1), "many")), 0);
    }
};

QZ_TEST_REGISTER(TstActivityWeek)
#include "tst_activityweek.moc"
