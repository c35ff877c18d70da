// The toy's frames: each captured frame with the message it gives, split and merged deliveries,
// garbage and hostile lengths (bounded by the tag, never over the next magic); the phone's
// commands byte for byte.

#include "QZTest.h"

#include "BTFrameScanner.h"
#include "Packet.h"
#include "ParserUtil.h"
#include "ToyFrames.h"

namespace {
// These six bytes open each frame in both directions; the first four read TTHP as text. The tag
// therefore sits at offset 6, and the length field, for tags that have one, at offset 7.
const QByteArray kHeader = QByteArray::fromHex("545448500001");
// Tag 8A, length 4, then 00 16 for button 22 and 00 01 for its state, 12 bytes in all. Many rows
// put it behind a troublesome frame: its message proves that the scanner found its way back.
const QByteArray kButton = QByteArray::fromHex("5454485000018A0400160001");

// Takes hex that starts with the tag and includes the length field. Nothing is computed or checked
// here, which lets a row claim a length that its bytes do not have.
QByteArray frame(const char *tagAndValue)
{
    return kHeader + QByteArray::fromHex(tagAndValue);
}
} // namespace

// The scan slots feed raw deliveries to a BTFrameScanner and compare the messages as text. The
// length, command and field slots check the ParserUtil and Packet functions on single byte
// strings, so a wrong frame size can be told from a scanning error. Each run makes its own
// scanner, so no bytes pass from one run to the next.
class TestToyFrames : public QObject {
    Q_OBJECT
private slots:
    void scan_data()
    {
        // Each entry of deliveries is appended separately, messages holds the texts expected over
        // all of them, and keptBytes is what must still be buffered at the end.
        QTest::addColumn<QList<QByteArray>>("deliveries");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("keptBytes");

        // FF opens a five-byte length field whose other four bytes are little-endian: 2C 01 00 00
        // is 300. The whole frame has 6 + 1 + 5 + 300 = 312 bytes.
        const QByteArray over300 = frame("81FF2C010000") + QByteArray(300, 'x');
        QTest::newRow("acceleration x 1, y 2, z 3")
            << QList<QByteArray>{frame("8209000100000200000300")} << QStringList{"acc 1 2 3"} << 0;
        // An axis takes three bytes, the last two little-endian. 00 FF 03 is 1023 and folds to
        // 1023 - 1024 = -1, 00 01 02 is 513 and folds to -511, and 00 00 02 is 512 and stays.
        QTest::newRow("readings above 512 fold, 512 stays")
            << QList<QByteArray>{frame("820900FF03000102000002")} << QStringList{"acc -1 -511 512"} << 0;
        QTest::newRow("all-zero sample consumed without a message")
            << QList<QByteArray>{frame("8209000000000000000000") + kButton} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("button 22 pressed") << QList<QByteArray>{kButton} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("MAC as lower-case pairs")
            << QList<QByteArray>{frame("94AABB0CDDEE0F")} << QStringList{"mac aa:bb:0c:dd:ee:0f"} << 0;
        QTest::newRow("status byte 131") << QList<QByteArray>{frame("8305")} << QStringList{"base 131 5"} << 0;
        QTest::newRow("status 145 unsigned") << QList<QByteArray>{frame("91F0")} << QStringList{"base 145 240"} << 0;
        // The 01 directly behind the tag is reported and not the 07 after it, and neither byte
        // stays in the buffer.
        QTest::newRow("tag 142 carries the byte after the tag")
            << QList<QByteArray>{frame("8E0107")} << QStringList{"base 142 1"} << 0;
        // An entry is six bytes: 0B, 00, then 00 03 and 00 02 for the two numbers of the message.
        QTest::newRow("touch entry") << QList<QByteArray>{frame("89060B0000030002")}
                                      << QStringList{"touch 3 2"} << 0;
        // The 13 bytes are a lone 07, an entry for 1 1 and an entry for 4 5. One frame gives one
        // message, so only the last entry shows.
        QTest::newRow("later touch entry wins, other bytes stepped over")
            << QList<QByteArray>{frame("890D070B00000100010B0000040005")} << QStringList{"touch 4 5"} << 0;
        QTest::newRow("empty touch") << QList<QByteArray>{frame("8900")} << QStringList{"touch 0 0"} << 0;
        QTest::newRow("two frames in one delivery")
            << QList<QByteArray>{frame("8305") + kButton} << QStringList{"base 131 5", "btn 22 1"} << 0;
        QTest::newRow("frame split over two deliveries")
            << QList<QByteArray>{kButton.left(9), kButton.mid(9)} << QStringList{"btn 22 1"} << 0;
        // The cut falls inside the magic itself, so the first two bytes must survive as a possible
        // beginning.
        QTest::newRow("magic split over two deliveries")
            << QList<QByteArray>{kButton.left(2), kButton.mid(2)} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("three garbage bytes before a frame")
            << QList<QByteArray>{QByteArray::fromHex("010203") + kButton} << QStringList{"btn 22 1"} << 0;
        // For an unknown tag no frame length can be worked out, so only the magic is given up and
        // the search goes on behind it.
        QTest::newRow("tag 143 loses its magic, the next frame is found")
            << QList<QByteArray>{frame("8F0000") + kButton} << QStringList{"btn 22 1"} << 0;
        // Tag 133 has no length field; its four bytes are fixed, and the frame goes without a
        // message.
        QTest::newRow("tag 133 consumed whole")
            << QList<QByteArray>{frame("8501020304") + kButton} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("five-byte length field of 300")
            << QList<QByteArray>{over300 + kButton} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("incomplete frame waits") << QList<QByteArray>{over300.left(100)} << QStringList{} << 100;
        QTest::newRow("frame start without its tag waits") << QList<QByteArray>{kHeader} << QStringList{} << 6;
        // FF promises four more length bytes and only one is there, so the length cannot be read
        // yet and all 9 bytes stay.
        QTest::newRow("frame start without its whole length field waits")
            << QList<QByteArray>{frame("81FF2C")} << QStringList{} << 9;
        QTest::newRow("tail that may begin a magic is kept")
            << QList<QByteArray>{kButton + "TTH"} << QStringList{"btn 22 1"} << 3;
        // The T alone could begin a magic, but the X after it rules that out, so both bytes go.
        QTest::newRow("tail that cannot begin a magic is dropped")
            << QList<QByteArray>{kButton + "TX"} << QStringList{"btn 22 1"} << 0;

        // Values shorter than their layouts are dropped and their frames consumed.
        QTest::newRow("acceleration value of 8 bytes")
            << QList<QByteArray>{frame("82080001000002000000") + kButton} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("button value of 3 bytes")
            << QList<QByteArray>{frame("8A03001600") + kButton} << QStringList{"btn 22 1"} << 0;
        // The entry needs six bytes and the value holds four. The entry is ignored, yet the frame
        // still gives a touch message, with the same zeros as an empty one.
        QTest::newRow("touch entry past the value")
            << QList<QByteArray>{frame("89040B000003") + kButton} << QStringList{"touch 0 0", "btn 22 1"} << 0;
        QTest::newRow("length beyond the bound loses its magic")
            << QList<QByteArray>{frame("81FF00800000") + kButton} << QStringList{"btn 22 1"} << 0;
        // The field holds 4294967295, which has to stay a large positive number; read as a signed
        // 32-bit value it would be -1.
        QTest::newRow("length of 4 GiB loses its magic")
            << QList<QByteArray>{frame("82FFFFFFFFFF") + kButton} << QStringList{"btn 22 1"} << 0;

        // Each length is bounded by what its tag carries, and a claimed value never swallows a magic.
        const QByteArray touch = frame("89060B0000030002");
        // FF 7F 00 00 is 32767. Only the lying frame's magic is given up, so both whole touches
        // behind it are read.
        QTest::newRow("touch claiming 32,767 bytes: the touches after it are read")
            << QList<QByteArray>{frame("89FFFF7F0000") + touch + touch} << QStringList{"touch 3 2", "touch 3 2"} << 0;
        // An acceleration carries 9 bytes, so a claim of 10 is refused even though all 10 are
        // there.
        QTest::newRow("acceleration claiming 10 bytes loses its magic")
            << QList<QByteArray>{frame("820A00010000020000030000") + kButton} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("button claiming 5 bytes loses its magic")
            << QList<QByteArray>{frame("8A050016000100") + kButton} << QStringList{"btn 22 1"} << 0;
        // 01 02 00 00 is 513, one over the bound for a skipped value; the next row, with 00 02 00
        // 00 for 512, sits exactly on it.
        QTest::newRow("skipped value of 513 bytes loses its magic")
            << QList<QByteArray>{frame("81FF01020000") + QByteArray(513, 'x') + kButton} << QStringList{"btn 22 1"} << 0;
        QTest::newRow("skipped value of 512 bytes is consumed whole")
            << QList<QByteArray>{frame("81FF00020000") + QByteArray(512, 'x') + kButton} << QStringList{"btn 22 1"} << 0;
        // The claim is 500 bytes, but a button of 12 and a touch of 14 follow. The first magic
        // inside the claimed value ends the wait, so both are read.
        QTest::newRow("claimed value reaching over the next magic, all arrived")
            << QList<QByteArray>{frame("81FFF4010000") + kButton + touch} << QStringList{"btn 22 1", "touch 3 2"} << 0;
        QTest::newRow("claimed value reaching over the next magic, waiting for more")
            << QList<QByteArray>{frame("8940") + touch} << QStringList{"touch 3 2"} << 0;
        // After the first delivery only two bytes of the next magic are there, so the claim of 64
        // bytes can be refuted only once the second one arrives.
        QTest::newRow("claimed value reaching over a magic split over two deliveries")
            << QList<QByteArray>{frame("8940") + touch.left(2), touch.mid(2)} << QStringList{"touch 3 2"} << 0;
    }
    void scan()
    {
        QFETCH(QList<QByteArray>, deliveries);
        QFETCH(QStringList, messages);
        QFETCH(int, keptBytes);

        BTFrameScanner scanner;
        QStringList delivered;
        for (const QByteArray &bytes : deliveries) {
            scanner.append(bytes);
            // The scanner is drained after each delivery because one delivery can complete several
            // messages; a null pointer means that the buffered bytes give no more for now.
            while (std::unique_ptr<BaseProtocol> message = scanner.takeMessage())
                delivered << describeToyMessage(*message);
        }
        QCOMPARE(delivered, messages);
        QCOMPARE(scanner.bufferedSize(), qsizetype(keptBytes));
    }

    // A toy whose one frame claims 32,767 bytes, then touches one notification each: every touch
    // is delivered as it arrives, and the buffer never holds more than one frame's worth.
    void aLyingLengthCostsNoTouch()
    {
        const QByteArray touch = frame("89060B0000030002");
        BTFrameScanner scanner;
        scanner.append(frame("89FFFF7F0000"));
        QVERIFY(!scanner.takeMessage());
        int delivered = 0;
        qsizetype mostKept = 0;
        // 2340 touches of 14 bytes make 32760, just short of the 32767 claimed. A scanner that
        // waited for the claimed value would therefore deliver nothing during the whole loop.
        for (int i = 0; i < 2340; ++i) {
            scanner.append(touch);
            // The comparison adds 1 for the right message and 0 for another, so a wrong message
            // also fails the count below.
            while (std::unique_ptr<BaseProtocol> message = scanner.takeMessage())
                delivered += describeToyMessage(*message) == QLatin1String("touch 3 2");
            // Measured after draining, so this is what the scanner really holds back between
            // deliveries.
            mostKept = qMax(mostKept, scanner.bufferedSize());
            if (delivered != i + 1)
                QFAIL(qPrintable(QStringLiteral("touch %1 not delivered on arrival").arg(i)));
        }
        QVERIFY2(mostKept <= ParserUtil::kMaxFrameLength, qPrintable(QString::number(mostKept)));
    }

    void frameLengths_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("fieldSize");
        QTest::addColumn<qint64>("valueLength");

        // The length is that of the whole frame: 6 header bytes, the tag, a one-byte field and 9
        // value bytes make 17.
        QTest::newRow("acceleration") << frame("8209000100000200000300") << qint64(17) << 1 << qint64(9);
        // The long form is valid for a small number too: 6 + 1 + 5 + 5 = 17. The value bytes are
        // absent, as the length is worked out from the field alone.
        QTest::newRow("FF 05 00 00 00") << frame("81FF05000000") << qint64(17) << 5 << qint64(5);
        QTest::newRow("FF 2C 01 00 00") << frame("81FF2C010000") << qint64(312) << 5 << qint64(300);
        // Only FF switches to the long form, so 80 is a plain 128 and the frame has 6 + 1 + 1 +
        // 128 = 136 bytes.
        QTest::newRow("single byte 0x80") << frame("8180") << qint64(136) << 1 << qint64(128);
        QTest::newRow("MAC") << frame("94") << qint64(13) << 1 << qint64(0);
        QTest::newRow("tag 133") << frame("85") << qint64(11) << 1 << qint64(0);
        QTest::newRow("status") << frame("8B") << qint64(8) << 1 << qint64(0);
        // A length of 0 stands for a tag whose frame size is not known.
        QTest::newRow("unknown 143") << frame("8F") << qint64(0) << 1 << qint64(0);
        QTest::newRow("unknown below 129") << frame("10") << qint64(0) << 1 << qint64(0);
    }
    void frameLengths()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, length);
        QFETCH(int, fieldSize);
        QFETCH(qint64, valueLength);

        QCOMPARE(ParserUtil::getDataLen(bytes, 6), length);
        // Tags without a length field have nothing to read at offset 7; the last two columns of
        // their rows are fillers and stay unchecked.
        if (ParserUtil::isLengthPrefixed(ParserUtil::getTagType(bytes, 6))) {
            QCOMPARE(ParserUtil::getByteExpandToIntLength(bytes, 7), fieldSize);
            QCOMPARE(ParserUtil::getByteExpandToIntValue(bytes, 7), valueLength);
        }
    }

    void commands_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("data");

        QTest::newRow("21 hello") << 21 << 1 << QByteArray::fromHex("1501");
        // The type takes one byte and this value four, little-endian: 200 is C8 00 00 00. Types 21
        // and 12 below and above carry a single value byte instead.
        QTest::newRow("2 report interval 200") << 2 << 200 << QByteArray::fromHex("02C8000000");
        QTest::newRow("2 report interval 0") << 2 << 0 << QByteArray::fromHex("0200000000");
        QTest::newRow("12 keeps the low byte") << 12 << 0x1234 << QByteArray::fromHex("0C34");
        // A negative value goes out in two's complement, so -2 becomes FE FF FF FF.
        QTest::newRow("7 negative value") << 7 << -2 << QByteArray::fromHex("07FEFFFFFF");
        QTest::newRow("0 has none") << 0 << 5 << QByteArray();
        QTest::newRow("16 has none") << 16 << 5 << QByteArray();
        QTest::newRow("22 has none") << 22 << 5 << QByteArray();
        QTest::newRow("negative has none") << -1 << 5 << QByteArray();
    }
    void commands()
    {
        QFETCH(int, type);
        QFETCH(int, value);
        QFETCH(QByteArray, data);

        const BaseProtocol message(qint16(type), value);
        QCOMPARE(message.getData(), data);
        // Where a type has no data, the packet is the bare six-byte header.
        QCOMPARE(Packet::packet(message), kHeader + data);
    }

    void lengthFieldWriter_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("5") << qint64(5) << QByteArray::fromHex("05");
        QTest::newRow("127") << qint64(127) << QByteArray::fromHex("7F");
        // The writer turns to the long form at 128, although the reader also takes a single byte
        // 80 as 128.
        QTest::newRow("128") << qint64(128) << QByteArray::fromHex("FF80000000");
        QTest::newRow("300") << qint64(300) << QByteArray::fromHex("FF2C010000");
    }
    void lengthFieldWriter()
    {
        QFETCH(qint64, length);
        QFETCH(QByteArray, field);
        QCOMPARE(ParserUtil::getTLVLength(length), field);
        QCOMPARE(ParserUtil::getByteExpandToIntValue(field, 0), length);
    }

    // Every cut of a stream of mixed frames and garbage gives the same messages in the same order.
    void everyCutGivesTheSameMessages()
    {
        // The stray TT before a real magic makes TTTTHP, so a search must not skip past the true
        // start after a false one. The frame 81 40 claims 64 bytes while only 32 follow, so the
        // frames behind it must still be found.
        const QByteArray stream = QByteArray::fromHex("00") + "TT" + frame("8209000100000200000300") + "TT"
                                  + frame("8F00") + frame("89FFFF7F0000") + kButton + frame("8140")
                                  + frame("94AABB0CDDEE0F") + frame("8501020304") + frame("8305");
        const QStringList expected{"acc 1 2 3", "btn 22 1", "mac aa:bb:0c:dd:ee:0f", "base 131 5"};
        // The first and the last cut leave one part empty, so an empty delivery is covered too.
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            BTFrameScanner scanner;
            QStringList delivered;
            for (const QByteArray &part : {stream.left(cut), stream.mid(cut)}) {
                scanner.append(part);
                while (std::unique_ptr<BaseProtocol> message = scanner.takeMessage())
                    delivered << describeToyMessage(*message);
            }
            QVERIFY2(delivered == expected, qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(delivered.join(", "))));
        }
    }
};

QZ_TEST_REGISTER(TestToyFrames)
#include "tst_toyframes.moc"
