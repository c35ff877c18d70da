/*
 * Builds Intel HEX text record by record and runs it through QZ_IntelHexReader::toBinary.
 * Well-formed input is compared byte for byte with what objcopy makes of the same text, so the
 * expected images need not be written by hand; malformed input must give its named fault. Both
 * tests pass a cap of 1 << 20, which limits the image to 1 MiB.
 */
#include "QZTest.h"
#include "QZ_IntelHexReader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// One record line, its length and checksum computed.
QByteArray record(quint8 type, quint16 address, const QByteArray &data)
{
    // The data length is stored in one byte, so data may hold at most 255 bytes; the address
    // follows with its high byte first.
    QByteArray bytes;
    bytes.append(char(data.size()));
    bytes.append(char(address >> 8));
    bytes.append(char(address & 0xFF));
    bytes.append(char(type));
    bytes.append(data);
    unsigned sum = 0;
    for (char byte : bytes)
        sum += quint8(byte);
    // The checksum makes the bytes of the line add up to 0 modulo 256. For the end record the sum
    // is 0x01, which gives 0xFF and the line :00000001FF. The outer mask turns 0x100 into 0x00
    // when the sum is already 0.
    bytes.append(char((0x100 - (sum & 0xFF)) & 0xFF));
    return ":" + bytes.toHex().toUpper() + "\r\n";
}

// Values repeat only after 253 bytes, because 37 and 253 share no factor, and the seed shifts the
// run, so blocks put in the wrong place or order show up in the comparison. Seed 1 starts with 1,
// 38, 75.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char((i * 37 + seed) % 253));
    return bytes;
}

// Sets the upper part of the address for the data records that follow, high byte first. Type 04
// counts in units of 64 KiB, so 0x0001 means 0x10000; type 02 counts in units of 16 bytes, so
// 0x1000 means 0x10000 too.
QByteArray upperAddress(quint8 type, quint16 value)
{
    return record(type, 0, QByteArray(1, char(value >> 8)) + char(value & 0xFF));
}

const QByteArray kEnd = record(0x01, 0, {});
} // namespace

// HEX text to the binary image: the same bytes as binutils' objcopy for good files, a named fault
// for bad ones.
class TstIntelHexReader : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // Gives the reference image, or an empty array when the tool is missing, times out, fails or
    // leaves no readable output; the caller skips the row on empty.
    QByteArray objcopy(const QByteArray &hex)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
        if (tool.isEmpty())
            return {};
        QFile in(mDir.filePath("in.hex"));
        if (!in.open(QIODevice::WriteOnly))
            return {};
        in.write(hex);
        // Closing flushes the text to disk before the tool reads it.
        in.close();
        QProcess process;
        process.start(tool, {"-I", "ihex", "-O", "binary", in.fileName(), mDir.filePath("out.bin")});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {};
        QFile out(mDir.filePath("out.bin"));
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

private slots:
    void sameBytesAsObjcopy_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QByteArray lines;
        // Eight lines of 16 bytes cover 0x1000 to 0x107F. The image begins at the lowest address
        // used and not at 0, so it is 128 bytes long.
        for (int i = 0; i < 8; ++i)
            lines += record(0x00, quint16(0x1000 + 16 * i), pattern(16, i));
        QTest::newRow("contiguous lines from 0x1000") << lines + kEnd;
        // The hole from 0x0010 to 0x00FF becomes 240 zeros, which makes an image of 16 + 240 + 7 =
        // 263 bytes.
        QTest::newRow("gap between two blocks is zeros")
            << record(0x00, 0x0000, pattern(16, 1)) + record(0x00, 0x0100, pattern(7, 2)) + kEnd;
        QTest::newRow("records out of order") << record(0x00, 0x0020, pattern(16, 3)) + record(0x00, 0x0000, pattern(16, 4)) + kEnd;
        // After the late record at 0x0020, zeros remain at 0x0010 to 0x001F and at 0x0030 to
        // 0x003F in an image of 96 bytes.
        QTest::newRow("gap filled by a later record")
            << record(0x00, 0x0000, pattern(16, 9)) + record(0x00, 0x0040, pattern(16, 10))
                   + record(0x00, 0x0020, pattern(16, 11)) + record(0x00, 0x0050, pattern(16, 12)) + kEnd;
        // 255 bytes from address 0 end at 0x00FE, so the next record joins on without a hole.
        QTest::newRow("records longer than a block, one run") << record(0x00, 0x0000, pattern(255, 13))
                                                                 + record(0x00, 0x00FF, pattern(33, 14)) + kEnd;
        // The first block ends at 0x1FFFF and the second starts at 0x20000, so they join into 32
        // bytes. The start address in the type 05 record adds nothing to the image.
        QTest::newRow("extended linear address crossing 64 KiB")
            << upperAddress(0x04, 0x0001) + record(0x00, 0xFFF0, pattern(16, 5)) + upperAddress(0x04, 0x0002)
                   + record(0x00, 0x0000, pattern(16, 6)) + record(0x05, 0, QByteArray::fromHex("00011000")) + kEnd;
        QTest::newRow("extended segment address")
            << upperAddress(0x02, 0x1000) + record(0x00, 0x0010, pattern(12, 7)) + record(0x03, 0, QByteArray::fromHex("00000000"))
                   + kEnd;
        QTest::newRow("lower-case digits, no line breaks at the end")
            << (record(0x00, 0x0000, pattern(5, 8)).toLower() + kEnd).trimmed();
    }
    void sameBytesAsObjcopy()
    {
        QFETCH(QByteArray, hex);
        const QByteArray expected = objcopy(hex);
        if (expected.isEmpty())
            QSKIP("binutils' objcopy is not installed");
        const QZ_IntelHexReader::Image image = QZ_IntelHexReader::toBinary(hex, 1 << 20);
        QCOMPARE(int(image.fault), int(QZ_IntelHexReader::Fault::None));
        QCOMPARE(image.binary.toHex(), expected.toHex());
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<int>("fault");
        const QByteArray good = record(0x00, 0x0000, pattern(16, 1));
        QByteArray badSum = good;
        // Nine characters stand before the data, so index 10 is the second digit of the first data
        // byte, which goes from 01 to 00.
        badSum[10] = badSum[10] == '0' ? '1' : '0'; // a data digit changed, the checksum kept
        using F = QZ_IntelHexReader::Fault;
        QTest::newRow("bad checksum") << badSum + kEnd << int(F::BadRecord);
        // The length claims five data bytes, but two and a checksum byte follow the type.
        QTest::newRow("length disagrees") << QByteArray(":0500000001020A\r\n") + kEnd << int(F::BadRecord);
        QTest::newRow("not a record") << QByteArray("hello\r\n") + kEnd << int(F::BadRecord);
        QTest::newRow("unknown type 06") << good + record(0x06, 0, "x") + kEnd << int(F::UnknownType);
        QTest::newRow("overlapping data") << good + record(0x00, 0x0008, pattern(4, 2)) + kEnd << int(F::Overlap);
        QTest::newRow("same address twice") << good + good + kEnd << int(F::Overlap);
        QTest::newRow("no end record") << good << int(F::NoEndRecord);
        QTest::newRow("data after the end record") << good + kEnd + good << int(F::BadRecord);
        QTest::newRow("only the end record") << kEnd << int(F::Empty);
        // The second block lands at 0x01000000, so 32 bytes of data would span more than 16 MiB:
        // the cap goes by the span and not by the bytes given.
        QTest::newRow("span over the cap from two far records")
            << good + upperAddress(0x04, 0x0100) + good + kEnd << int(F::TooLarge);
        QTest::newRow("extended address of 3 bytes") << record(0x04, 0, "abc") + good + kEnd << int(F::BadRecord);
    }
    void faults()
    {
        QFETCH(QByteArray, hex);
        QFETCH(int, fault);
        const QZ_IntelHexReader::Image image = QZ_IntelHexReader::toBinary(hex, 1 << 20);
        QCOMPARE(int(image.fault), fault);
        // A fault must leave no partial image behind, even when good records came before the bad
        // one.
        QVERIFY(image.binary.isEmpty());
    }
};

QZ_TEST_REGISTER(TstIntelHexReader)
#include "tst_intelhexreader.moc"
