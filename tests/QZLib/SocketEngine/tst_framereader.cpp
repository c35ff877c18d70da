/*
 * Checks how QZ_FrameReader cuts a byte stream into frames and how QZ_FrameWriter lays them out:
 * "QVL", a four-byte little-endian payload length, then the payload. The table rows give a stream,
 * the sizes of the reads it arrives in, and the payloads, reader state and buffered bytes expected
 * at the end. feed() plays such a row by appending one read at a time and taking out the finished
 * frames after it. The remaining tests cover a broken stream, reset, random read sizes and the
 * writer's exact bytes.
 */
#include "QZTest.h"
#include "QZ_FrameFormat.h"
#include "QZ_FrameReader.h"
#include "QZ_FrameWriter.h"

#include <QRandomGenerator>
#include <QtEndian>

using State = QZ_FrameReader::State;
// addColumn and QFETCH need State as a registered metatype. The macro has to stay at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(QZ_FrameReader::State)

namespace {
// The reader tests build their input with the real writer, so they rely on writerCountsUtf8Bytes,
// which holds the writer to literal bytes.
QByteArray frame(const QByteArray &payload)
{
    return QZ_FrameWriter::frameForPayload(payload);
}

// Gives a header with no payload behind it, so that lengths up to 0xFFFFFFFF can be tried without
// building that many bytes.
QByteArray headerWithLength(quint32 length)
{
    QByteArray header("QVL");
    char bytes[4];
    qToLittleEndian<quint32>(length, bytes);
    // The count of 4 is needed because the length bytes may be zero, and appending them as a C
    // string would stop at the first zero.
    return header.append(bytes, 4);
}

// Feeds the stream in reads of the given sizes (the last read takes the rest) and collects the
// payloads of every frame cut after each read.
QList<QByteArray> feed(QZ_FrameReader &reader, const QByteArray &stream, const QList<int> &reads)
{
    QList<QByteArray> payloads;
    qsizetype at = 0;
    auto drain = [&] {
        QByteArray f;
        // One read can finish several frames, so this loops until takeFrame refuses. A taken frame
        // still has its header, which is cut off here.
        while (reader.takeFrame(f))
            payloads << f.mid(QZ_FrameFormat::kHeaderSize);
    };
    for (int size : reads) {
        // mid() shortens a read that reaches past the end of the stream, so the sizes may add up
        // to more than the stream holds.
        reader.append(stream.mid(at, size));
        at += size;
        drain();
    }
    // With an empty list of reads the whole stream goes in here as a single read.
    if (at < stream.size()) {
        reader.append(stream.mid(at));
        drain();
    }
    return payloads;
}
} // namespace

// For each test with a table, the slot of the same name ending in _data runs first and fills the
// rows.
class TstFrameReader : public QObject {
    Q_OBJECT
private slots:
    void cutsFrames_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<int>>("reads");
        QTest::addColumn<QList<QByteArray>>("payloads");
        QTest::addColumn<State>("state");
        QTest::addColumn<qsizetype>("leftOver");

        const QByteArray a = frame("R_Q_FN&0&8041&{}");
        const QByteArray b = frame("TLD&{\"imei\":\"1\"}");
        const QByteArray c = frame("P_FN&{\"x\":\"a&b\"}");
        const QByteArray beat = frame({});

        QTest::newRow("one frame in one read") << a << QList<int>{} << QList<QByteArray>{"R_Q_FN&0&8041&{}"}
                                               << State::Reading << qsizetype(0);
        // c.left(9) is the 7-byte header plus 2 of the 16 payload bytes, so the reader knows the
        // length but has to keep all 9 bytes.
        QTest::newRow("two frames and half a third: the half waits")
            << a + b + c.left(9) << QList<int>{} << QList<QByteArray>{a.mid(7), b.mid(7)} << State::Reading
            << qsizetype(9);
        QTest::newRow("split inside the header over three reads")
            << b << QList<int>{2, 3} << QList<QByteArray>{b.mid(7)} << State::Reading << qsizetype(0);
        QTest::newRow("header complete, payload short: waits")
            << b.left(10) << QList<int>{} << QList<QByteArray>{} << State::Reading << qsizetype(10);
        QTest::newRow("lone empty frame is cut as soon as complete")
            << beat << QList<int>{} << QList<QByteArray>{QByteArray()} << State::Reading << qsizetype(0);
        // The reads end at bytes 3, 10 and 11 of 37. The first empty frame is finished by the
        // second read, which also brings 3 bytes of the next header.
        QTest::newRow("empty frames between replies")
            << beat + a + beat << QList<int>{3, 7, 1} << QList<QByteArray>{{}, a.mid(7), {}} << State::Reading
            << qsizetype(0);
        QTest::newRow("byte by byte") << a + b << QList<int>(a.size() + b.size(), 1)
                                      << QList<QByteArray>{a.mid(7), b.mid(7)} << State::Reading << qsizetype(0);
        QTest::newRow("no magic at the start breaks the stream")
            << QByteArray("HTTP/1.1 400") << QList<int>{} << QList<QByteArray>{} << State::BadMagic
            << qsizetype(12);
        // The verdict must not wait for three bytes: one byte that is not "Q" already rules out
        // the magic.
        QTest::newRow("a wrong first byte is enough")
            << QByteArray("X") << QList<int>{} << QList<QByteArray>{} << State::BadMagic << qsizetype(1);
        QTest::newRow("garbage after a good frame: the frame still comes out")
            << a + "QVX" << QList<int>{} << QList<QByteArray>{a.mid(7)} << State::BadMagic << qsizetype(3);
        // b.mid(5) starts with the two high length bytes, both zero. The reader does not search
        // ahead for the good frame behind them, so all 18 + 23 bytes stay buffered.
        QTest::newRow("tail of a cut frame before the next frame")
            << b.mid(5) + a << QList<int>{} << QList<QByteArray>{} << State::BadMagic << b.size() - 5 + a.size();
        const QByteArray avatar = frame(QByteArray(50000, 'z'));
        QTest::newRow("long frame over reads, half the next behind it: the half waits")
            << avatar + a.left(9) << QList<int>{1000, 30000} << QList<QByteArray>{avatar.mid(7)} << State::Reading
            << qsizetype(9);
        QTest::newRow("long frame then the whole next in the last read")
            << avatar + b << QList<int>{20000} << QList<QByteArray>{avatar.mid(7), b.mid(7)} << State::Reading
            << qsizetype(0);
        // The first read is exactly the header, the second brings 40000 payload bytes, and the
        // last one the other 10000 together with the garbage.
        QTest::newRow("garbage right after a long frame breaks the stream after it")
            << avatar + "QVX" << QList<int>{7, 40000} << QList<QByteArray>{avatar.mid(7)} << State::BadMagic
            << qsizetype(3);
        // The length alone decides, before a single payload byte has arrived. The next row shows
        // that the cap itself is still allowed.
        QTest::newRow("length over the cap breaks the stream")
            << headerWithLength(QZ_FrameFormat::kMaxPayloadSize + 1) << QList<int>{} << QList<QByteArray>{}
            << State::PayloadTooLarge << qsizetype(7);
        QTest::newRow("length at the cap waits for its bytes")
            << headerWithLength(QZ_FrameFormat::kMaxPayloadSize) << QList<int>{} << QList<QByteArray>{}
            << State::Reading << qsizetype(7);
        // Read as a signed 32-bit number this length would be -1 and pass as below the cap.
        QTest::newRow("length 0xFFFFFFFF breaks the stream")
            << headerWithLength(0xFFFFFFFFu) << QList<int>{} << QList<QByteArray>{} << State::PayloadTooLarge
            << qsizetype(7);
    }

    void cutsFrames()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<int>, reads);
        QFETCH(QList<QByteArray>, payloads);
        QFETCH(State, state);
        QFETCH(qsizetype, leftOver);

        QZ_FrameReader reader;
        QCOMPARE(feed(reader, stream, reads), payloads);
        QCOMPARE(reader.state(), state);
        QCOMPARE(reader.bufferedSize(), leftOver);
    }

    // A broken state is final for the connection: a well-formed frame appended afterwards changes
    // nothing, and takeFrame gives nothing until reset() is called.
    void brokenStreamIgnoresMoreBytesUntilReset()
    {
        QZ_FrameReader reader;
        QCOMPARE(reader.append(QByteArray("garbage")), State::BadMagic);
        QCOMPARE(reader.append(frame("ARE&0")), State::BadMagic);
        QByteArray f;
        QVERIFY(!reader.takeFrame(f));

        reader.reset(); // a new connection starts clean
        QCOMPARE(reader.bufferedSize(), qsizetype(0));
        QCOMPARE(reader.append(frame("ARE&0")), State::Reading);
        QVERIFY(reader.takeFrame(f));
        QCOMPARE(f, frame("ARE&0"));
    }

    void resetDropsAHalfFrameOfTheLastConnection()
    {
        QZ_FrameReader reader;
        // 12 bytes are the header and 5 of 14 payload bytes. Without the reset, the first 9 bytes
        // of the next frame would be taken as the missing payload.
        reader.append(frame("R_Q_TLD&0&x&{}").left(12));
        reader.reset();
        const QList<QByteArray> got = feed(reader, frame("KOT"), {});
        QCOMPARE(got, QList<QByteArray>{"KOT"});
    }

    void randomReadSizesGiveTheSameFrames()
    {
        QList<QByteArray> expected;
        QByteArray stream;
        // The fixed seed gives the same frames and reads on every run, so a failure can be
        // repeated.
        QRandomGenerator rng(20240613);
        for (int i = 0; i < 300; ++i) {
            // Every tenth payload may reach 69999 bytes and the others 39. A size of 0 is possible
            // too, which mixes in empty frames.
            QByteArray payload(int(rng.bounded(i % 10 == 0 ? 70000 : 40)), char('a' + i % 26));
            expected << payload;
            stream += frame(payload);
        }
        QList<int> reads;
        for (qsizetype sum = 0; sum < stream.size();) {
            const int size = int(rng.bounded(1, 9000));
            reads << size;
            sum += size;
        }
        QZ_FrameReader reader;
        QCOMPARE(feed(reader, stream, reads), expected);
        QCOMPARE(reader.bufferedSize(), qsizetype(0));
    }

    void writerCountsUtf8Bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // The explicit sizes here and below keep the zero bytes, at which a plain literal would
        // end.
        QTest::newRow("empty payload is the 7-byte heartbeat") << QString() << QByteArray("QVL\0\0\0\0", 7);
        QTest::newRow("ascii") << QStringLiteral("Q_TLD&1") << QByteArray("QVL\x07\0\0\0Q_TLD&1", 14);
        QTest::newRow("chinese counts bytes, not characters")
            << QStringLiteral("该手表") << QByteArray("QVL\x09\0\0\0", 7) + QStringLiteral("该手表").toUtf8();
        // 300 is 0x012c, so the low byte 2c comes first, then 01.
        QTest::newRow("length above 255 is little-endian")
            << QString(300, QLatin1Char('x')) << QByteArray("QVL\x2c\x01\0\0", 7) + QByteArray(300, 'x');
    }

    void writerCountsUtf8Bytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(QZ_FrameWriter::frameForText(text), expected);
    }

    void headerAndBytesAreCountedTogether()
    {
        const QByteArray bytes("\x89PNG\0\x01", 6);
        const QByteArray f = QZ_FrameWriter::frameForHeaderAndBytes("SAU&7&1&", bytes);
        // The length starts after the 3 magic bytes and covers the 8 bytes of text and the 6 raw
        // bytes, among them a zero that must not end the count.
        QCOMPARE(qFromLittleEndian<quint32>(f.constData() + 3), quint32(8 + 6));
        QCOMPARE(f.mid(7), QByteArray("SAU&7&1&") + bytes);
    }
};

QZ_TEST_REGISTER(TstFrameReader)
#include "tst_framereader.moc"
