/*
 * Exercises QZ_SilentPeriodList on its own, without hub or window. Cache records go in through
 * loadFromCache(), edits through add(), remove() and setTime(), and the results are read back as a
 * refusal text, request periods or cache records. The constructor flag selects the weekly form,
 * whose periods carry days, or the daily one.
 */
#include "QZTest.h"
#include "QZ_SilentPeriodList.h"

// The silent-period list of both forms: what a save refuses, the numbers a weekly period added on
// the phone gets, and the requests and cache records built from the list.
class TstSilentPeriodList : public QObject {
    Q_OBJECT

    static QVariantMap cached(int no, const QString &range, bool enabled = true, const QString &week = "1111111")
    {
        // The range is start and end as HHmm in one string of eight characters, and week holds
        // seven day flags. By default a period is enabled on each day.
        return {{"no", no}, {"enabled", enabled}, {"range", range}, {"week", week}};
    }
    // Reads the numbers from the request, so the tests check what would be sent rather than
    // internal state.
    static QList<int> numbers(const QZ_SilentPeriodList &list)
    {
        QList<int> out;
        for (const QVariant &period : list.weeklyRequestPeriods())
            out << period.toMap().value("no").toInt();
        return out;
    }

private slots:
    void loadKeepsUsableRecordsInNumberOrder()
    {
        QZ_SilentPeriodList list(true);
        // Number 1 has a seven-character range and is dropped; the rest sort as 0, 2, 3, with the
        // string "0" counting as a number. Loading splits "22000700" into muteBg and muteEd and
        // carries unknown keys along.
        list.loadFromCache(QVariantList{cached(3, "14001630"), cached(1, "0800113"), cached(2, "08001130"),
                                        QVariantMap{{"no", "0"}, {"enabled", false}, {"range", "22000700"}, {"extra", "kept"}}});
        QCOMPARE(list.count(), 3); // the 7-character range is left out
        QCOMPARE(list.period(0).value("muteBg").toString(), "2200");
        QCOMPARE(list.period(0).value("extra").toString(), "kept");
        QCOMPARE(list.period(1).value("muteEd").toString(), "1130");
        // The index is the record's own number 3, not its row 2.
        QCOMPARE(list.period(2).value("index").toInt(), 3);
    }

    // An empty refusal means that the save may go ahead.
    void saveRefusal_data()
    {
        QTest::addColumn<bool>("weekly");
        QTest::addColumn<QVariantList>("periods");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty list") << false << QVariantList{} << "请至少设置一个静音时段";
        QTest::newRow("start equals end") << false << QVariantList{cached(1, "08000800")} << "起始结束时间不能相同";
        // The days are disjoint, yet equal spans are still refused.
        QTest::newRow("identical spans, other days") << true
                                                     << QVariantList{cached(1, "08001600", true, "1111100"), cached(2, "08001600", true, "0000011")}
                                                     << "请勿设置相同的时间段";
        QTest::newRow("enabled weekly period without a day") << true << QVariantList{cached(1, "08001600", true, "0000000")}
                                                             << "请选择重复周期";
        QTest::newRow("disabled weekly period without a day") << true << QVariantList{cached(1, "08001600", false, "0000000")} << "";
        // 22:00 to 07:00 and 06:00 to 08:00 share an hour; overlap alone is no reason to refuse.
        QTest::newRow("over midnight, overlapping") << false << QVariantList{cached(1, "22000700"), cached(2, "06000800")} << "";
    }
    void saveRefusal()
    {
        QFETCH(bool, weekly);
        QFETCH(QVariantList, periods);
        QFETCH(QString, refusal);
        QZ_SilentPeriodList list(weekly);
        list.loadFromCache(periods);
        QCOMPARE(list.saveRefusal(false), refusal);
    }

    void forbidWordingNamesQuietPeriods()
    {
        QCOMPARE(QZ_SilentPeriodList(true).saveRefusal(true), "请至少设置一个静默时段");
    }

    void addedWeeklyPeriodNeverRepeatsANumber_data()
    {
        QTest::addColumn<QList<int>>("cachedNumbers");
        QTest::addColumn<int>("deleteRow");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("count unused") << QList<int>{0, 1} << -1 << QList<int>{0, 1, 2};
        // Removing row 0 leaves 2 and 3. The count, 2, is already taken and so is 3, so the new
        // period gets 4.
        QTest::newRow("delete then add") << QList<int>{1, 2, 3} << 0 << QList<int>{2, 3, 4};
        QTest::newRow("count taken") << QList<int>{1, 2} << -1 << QList<int>{1, 2, 3};
    }
    void addedWeeklyPeriodNeverRepeatsANumber()
    {
        QFETCH(QList<int>, cachedNumbers);
        QFETCH(int, deleteRow);
        QFETCH(QList<int>, expected);
        QVariantList periods;
        // Number 1 gives "01001100". This works for single digits only: a longer number would make
        // the range too long.
        for (int no : cachedNumbers)
            periods << cached(no, QStringLiteral("0") + QString::number(no) + QStringLiteral("001100"));
        QZ_SilentPeriodList list(true);
        list.loadFromCache(periods);
        // Row -1 does not exist, so nothing is removed in those cases.
        list.remove(deleteRow);
        list.add();
        QCOMPARE(numbers(list), expected);
        QCOMPARE(list.period(list.count() - 1).value("range").toString(), "08001600");
    }

    void addStopsAtFour()
    {
        QZ_SilentPeriodList list(false);
        // One call more than the limit; the fifth add() has to leave the list unchanged.
        for (int i = 0; i < 5; ++i)
            list.add();
        QCOMPARE(list.count(), QZ_SilentPeriodList::kMaxPeriods);
        QVERIFY(!list.canAdd());
    }

    void dailyCacheKeepsTheSentNumbers()
    {
        QZ_SilentPeriodList list(false);
        list.loadFromCache(QVariantList{cached(5, "08001130"), cached(9, "14001630", false)});
        // Rows count from 0, so this changes the record cached as number 9: "14001630" becomes
        // "14001700".
        list.setTime(1, "muteEd", "1700");
        list.setTime(7, "muteEd", "1800"); // no such row
        QCOMPARE(list.dailyRequestPeriods().at(1).toMap().value("index").toInt(), 1);
        const QVariantList cache = list.confirmedCacheRecords();
        // The cached numbers 5 and 9 are replaced by 1 and 2, one above the row, while the request
        // index of the second period is 1. The comparison is exact, so the week loaded with the
        // records must not reappear in the daily form.
        QCOMPARE(cache, (QVariantList{QVariantMap{{"no", 1}, {"enabled", true}, {"range", "08001130"}},
                                      QVariantMap{{"no", 2}, {"enabled", false}, {"range", "14001700"}}}));
    }
};

QZ_TEST_REGISTER(TstSilentPeriodList)
#include "tst_silentperiodlist.moc"
