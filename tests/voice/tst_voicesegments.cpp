/*
 * Table-driven Qt Test cases that pin how voice payloads are split, framed and announced as text.
 * Qt Test runs each slot once per row of the _data slot that shares its name, and the slot fetches
 * its columns by name. Rows with taken set to false must parse to an empty optional. Their
 * remaining columns are placeholders, which the slots never compare. The cases share no state, so
 * they can run in any order.
 */
#include "QZTest.h"
#include "QZ_VoiceAnnouncement.h"
#include "QZ_VoiceSegments.h"

using Indexes = QList<qint64>;

// The chat exchange's frames as bytes: segment counts and cuts, segment headers, receipt lists
// and announcements, each malformed form refused rather than guessed at.
class TstVoiceSegments : public QObject {
    Q_OBJECT

private slots:
    // The rows sit on both sides of the 10240-byte segment size. The count is the size divided by
    // that, rounded up: 10241 bytes give two segments, the last holding 1 byte.
    void segmentCountsAndCuts_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("segments");
        QTest::addColumn<qint64>("lastSize");
        QTest::newRow("empty") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("one byte") << qint64(1) << qint64(1) << qint64(1);
        QTest::newRow("one whole segment") << qint64(10240) << qint64(1) << qint64(10240);
        QTest::newRow("one byte over") << qint64(10241) << qint64(2) << qint64(1);
        QTest::newRow("two whole segments") << qint64(20480) << qint64(2) << qint64(10240);
    }
    void segmentCountsAndCuts()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, segments);
        QFETCH(qint64, lastSize);
        QByteArray payload(size, Qt::Uninitialized);
        // The buffer starts uninitialized, so every byte is written before use. 251 does not
        // divide 10240, so segment 0 starts with value 0 and segment 1 with 200; swapped or
        // repeated segments would show up in the joined bytes.
        for (qint64 i = 0; i < size; ++i)
            payload[i] = char(i % 251);
        QCOMPARE(QZ_VoiceSegments::countFor(size), segments);
        QByteArray joined;
        // The comparison above leaves the function on a mismatch, so this loop runs only with an
        // agreed count.
        for (qint64 i = 0; i < segments; ++i)
            joined += QZ_VoiceSegments::cut(payload, i)->toByteArray();
        QCOMPARE(joined, payload);
        // An empty payload has no last segment; the index here would be -1.
        if (segments > 0)
            QCOMPARE(QZ_VoiceSegments::cut(payload, segments - 1)->size(), lastSize);
        // Valid indexes run from 0 to segments - 1. For the empty payload this asks for index 0,
        // which must be refused too.
        QVERIFY(!QZ_VoiceSegments::cut(payload, segments));
        QVERIFY(!QZ_VoiceSegments::cut(payload, -1));
    }

    void segmentFrames_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("voiceId");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QByteArray>("bytes");
        // The explicit lengths 14 and 5 keep the NUL and the byte after it, where a plain literal
        // would end at the NUL. Only the first three & separate fields; later ones belong to the
        // bytes.
        QTest::newRow("bytes holding & and NUL") << QByteArray("SAU&m1&2&a&b\0c", 14) << true << "m1" << qint64(2)
                                                 << QByteArray("a&b\0c", 5);
        // The third & is what makes a frame complete: with nothing after it the segment is taken
        // with empty bytes, while the next row lacks it and is refused.
        QTest::newRow("no bytes") << QByteArray("SAU&m1&0&") << true << "m1" << qint64(0) << QByteArray();
        QTest::newRow("two & only") << QByteArray("SAU&m1&0") << false << "" << qint64(0) << QByteArray();
        QTest::newRow("negative index") << QByteArray("SAU&m1&-1&x") << false << "" << qint64(0) << QByteArray();
        QTest::newRow("index with letters") << QByteArray("SAU&m1&1a&x") << false << "" << qint64(0) << QByteArray();
        QTest::newRow("empty index") << QByteArray("SAU&m1&&x") << false << "" << qint64(0) << QByteArray();
        // Twenty digits exceed what a qint64 can hold, so the overflow has to be refused, not
        // wrapped or clamped.
        QTest::newRow("huge index") << QByteArray("SAU&m1&99999999999999999999&x") << false << "" << qint64(0) << QByteArray();
        QTest::newRow("another word") << QByteArray("SAE&m1&0&x") << false << "" << qint64(0) << QByteArray();
    }
    void segmentFrames()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, taken);
        const auto segment = QZ_VoiceSegments::parse(payload);
        QCOMPARE(segment.has_value(), taken);
        if (!taken)
            return;
        QTEST(segment->voiceId, "voiceId");
        QTEST(segment->index, "index");
        QTEST(segment->bytes, "bytes");
        // Round trip: framing the parsed parts must rebuild the payload byte for byte, including
        // the embedded & and NUL.
        QCOMPARE(QZ_VoiceSegments::frame(segment->voiceId, segment->index, segment->bytes), payload);
    }

    void missingLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<Indexes>("indexes");
        QTest::newRow("two in order") << "1-3" << true << Indexes{1, 3};
        QTest::newRow("as listed, not sorted") << "3-0" << true << Indexes{3, 0};
        QTest::newRow("repeat") << "1-1" << false << Indexes{};
        QTest::newRow("past the last segment") << "1-4" << false << Indexes{};
        QTest::newRow("empty") << "" << false << Indexes{};
        // Splitting at the dashes gives 1, an empty piece and 2. The list is refused whole rather
        // than read as 1 and 2, or as 1 and -2.
        QTest::newRow("empty piece") << "1--2" << false << Indexes{};
        QTest::newRow("not a number") << "1-x" << false << Indexes{};
        // A piece must be digits alone: +1 is refused although its value, 1, would be in range.
        QTest::newRow("signed") << "+1" << false << Indexes{};
    }
    void missingLists()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        // 4 is the segment count, so indexes 0 to 3 are allowed: 1-3 passes and 1-4 does not.
        const auto indexes = QZ_VoiceSegments::parseMissing(text, 4);
        QCOMPARE(indexes.has_value(), taken);
        if (taken)
            QTEST(*indexes, "indexes");
    }

    void incomingAnnouncements_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("time");
        // Appends two more fields to a seven-field announcement, the last a JSON object whose t is
        // the time. A time that is not exactly 14 digits leaves the announcement taken, with an
        // empty time.
        const QString t = QStringLiteral("&0&{\"t\":\"%1\"}");
        // 20000 bytes fill one segment of 10240 and part of a second with 9760, which matches the
        // announced 2.
        QTest::newRow("the example") << "RAU&T860000000000011&m1&20000&2&5&DF" << true << "860000000000011" << "";
        QTest::newRow("by wearer id") << "RAU&M7001&m1&20000&2&5&DF" << true << "7001" << "";
        QTest::newRow("time of 14 digits") << "RAU&T86&m1&1&1&1&PO" + t.arg("20261214081500") << true << "86" << "20261214081500";
        QTest::newRow("time of 13 digits") << "RAU&T86&m1&1&1&1&PO" + t.arg("2026121408150") << true << "86" << "";
        QTest::newRow("time with letters") << "RAU&T86&m1&1&1&1&PO" + t.arg("2026121408150x") << true << "86" << "";
        QTest::newRow("six fields") << "RAU&T86&m1&20000&2&5" << false << "" << "";
        QTest::newRow("no address after the letter") << "RAU&T&m1&20000&2&5&DF" << false << "" << "";
        QTest::newRow("other address letter") << "RAU&X86&m1&20000&2&5&DF" << false << "" << "";
        QTest::newRow("segments not the size's") << "RAU&T86&m1&20000&3&5&DF" << false << "" << "";
        QTest::newRow("2 MiB") << "RAU&T86&m1&2097152&205&5&DF" << true << "86" << "";
        // 2097152 / 10240 is 204.8, so 205 segments are right for this row and the one above. Only
        // the size limit can therefore refuse this one.
        QTest::newRow("over 2 MiB") << "RAU&T86&m1&2097153&205&5&DF" << false << "" << "";
        QTest::newRow("negative size") << "RAU&T86&m1&-1&0&5&DF" << false << "" << "";
        QTest::newRow("no id") << "RAU&T86&&1&1&5&DF" << false << "" << "";
        QTest::newRow("duration not a number") << "RAU&T86&m1&1&1&five&DF" << false << "" << "";
    }
    void incomingAnnouncements()
    {
        QFETCH(QString, payload);
        QFETCH(bool, taken);
        const auto announced = QZ_VoiceAnnouncement::parse(payload);
        QCOMPARE(announced.has_value(), taken);
        if (!taken)
            return;
        QTEST(announced->address, "address");
        QTEST(announced->time, "time");
        // Every taken row uses the id m1, so it is compared with a constant instead of a column.
        QCOMPARE(announced->voiceId, QStringLiteral("m1"));
    }

    // The kind TX goes out as PO while DF stays as it is. The address gets its leading T here, so
    // callers pass the bare number.
    void outgoingAnnouncementSendsTextsAsPositions()
    {
        QCOMPARE(QZ_VoiceAnnouncement::outgoing("86", "20261214081500123", 26, 1, 1, "TX"),
                 QStringLiteral("RAU&T86&20261214081500123&26&1&1&PO"));
        QCOMPARE(QZ_VoiceAnnouncement::outgoing("86", "v1", 24006, 3, 12, "DF"), QStringLiteral("RAU&T86&v1&24006&3&12&DF"));
    }
};

// The moc include below belongs in this .cpp, because the Q_OBJECT class is defined here and not
// in a header.
QZ_TEST_REGISTER(TstVoiceSegments)
#include "tst_voicesegments.moc"
