/*
 * Merges two single messages, one after the other, and checks by the list's size whether their ids
 * made them one.
 */
#include "QZTest.h"
#include "QZ_RX27MessageList.h"

#include <QJsonObject>
#include <QVariant>

// The merge alone: which messages are one and the same.
class TstRX27MessageList : public QObject {
    Q_OBJECT
private slots:
    void repeatsAreFoundByNumericId_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<int>("kept");
        QTest::newRow("same number") << QVariant(7) << QVariant(7) << 1;
        QTest::newRow("number and its digits") << QVariant(7) << QVariant("7") << 1;
        // 2^53 + 1 and 2^53: as doubles both would round to 9007199254740992 and merge into one,
        // so ids must be compared as integers.
        QTest::newRow("large ids apart") << QVariant(qint64(9007199254740993)) << QVariant(qint64(9007199254740992)) << 2;
        // From here on the ids are not whole numbers, so even equal ones count as separate
        // messages.
        QTest::newRow("text that is no number") << QVariant("abc") << QVariant("abc") << 2;
        QTest::newRow("fraction") << QVariant(7.5) << QVariant(7.5) << 2;
        QTest::newRow("boolean") << QVariant(true) << QVariant(true) << 2;
        QTest::newRow("missing") << QVariant() << QVariant() << 2;
    }
    void repeatsAreFoundByNumericId()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(int, kept);
        QZ_RX27MessageList list;
        list.merge({QZ_RX27Message::fromJson({{"id", QJsonValue::fromVariant(first)}, {"startTime", 1}})});
        // The start time differs from the first message's, so only the id can mark a repeat.
        list.merge({QZ_RX27Message::fromJson({{"id", QJsonValue::fromVariant(second)}, {"startTime", 2}})});
        QCOMPARE(list.size(), kept);
    }
};

QZ_TEST_REGISTER(TstRX27MessageList)
#include "tst_rx27messagelist.moc"
