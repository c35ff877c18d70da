/*
 * Checks QZ_AlarmList on its own, with no screen or server: a nested answer goes into
 * rebuildFromContent, and the rows are read back through count, alarm and alarms. The returned
 * flag tells whether the content named this watch, which is separate from how many alarms result.
 * The second test edits a rebuilt list through its setters and compares the whole list, so a
 * dropped key shows as well as a wrong value.
 */
#include "QZTest.h"
#include "QZ_AlarmList.h"

// The alarm list rebuilt from an answer's content: only this watch's alarms, the default alarm
// when none is left, and every key the watch sent kept through an edit.
class TstAlarmList : public QObject {
    Q_OBJECT

    const QString imei = QStringLiteral("860000000000029");

private slots:
    void rebuild_data()
    {
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("alarms");
        const QVariantMap other{{"imei", "860000000000011"}, {"ars", QVariantList{QVariantMap{{"time", "0700"}}}}};
        QTest::newRow("other watches only: the default") << QVariant(QVariantList{other}) << false << 1;
        QTest::newRow("this watch without alarms: the default") << QVariant(QVariantList{QVariantMap{{"imei", imei}, {"ars", QVariantList{}}}})
                                                                << true << 1;
        // The number has the same digits as this watch's imei, but an entry matches only when its
        // imei is a text, so the default alarm is used.
        QTest::newRow("imei not a text") << QVariant(QVariantList{QVariantMap{{"imei", 860000000000029.0}, {"ars", QVariantList{QVariantMap{}}}}})
                                         << false << 1;
        QTest::newRow("three alarms") << QVariant(QVariantList{other, QVariantMap{{"imei", imei}, {"ars", QVariantList{QVariantMap{{"time", "0600"}}, QVariantMap{{"time", "0700"}}, QVariantMap{{"time", "0800"}}}}}})
                                      << true << 3;
    }
    void rebuild()
    {
        QFETCH(QVariant, content);
        QFETCH(bool, named);
        QFETCH(int, alarms);
        QZ_AlarmList list;
        QCOMPARE(list.rebuildFromContent(content, imei), named);
        QCOMPARE(list.count(), alarms);
        if (alarms == 1 && !named)
            QCOMPARE(list.alarm(0), QZ_AlarmList::defaultAlarm());
    }

    void editKeepsRingTypeAndUnknownKeys()
    {
        QZ_AlarmList list;
        // The edits below touch time, enabled and week; ringType and snooze must come out of
        // alarms() exactly as they went in.
        list.rebuildFromContent(QVariantList{QVariantMap{{"imei", imei},
                                                         {"ars", QVariantList{QVariantMap{{"time", "0630"}, {"enabled", true}, {"ringType", 1}, {"week", "1111100"}, {"snooze", 5}}}}}},
                                imei);
        list.setTime(0, "0715");
        list.setEnabled(0, false);
        list.setWeek(0, "0000000");
        list.setTime(4, "0900"); // no such row
        QCOMPARE(list.alarms(), (QVariantList{QVariantMap{{"time", "0715"}, {"enabled", false}, {"ringType", 1}, {"week", "0000000"}, {"snooze", 5}}}));
    }
};

QZ_TEST_REGISTER(TstAlarmList)
#include "tst_alarmlist.moc"
