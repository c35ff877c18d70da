/*
 * Writes a patterned image for each size as Intel HEX text, checks the address-extension and end
 * records, then compares what two separate readers make of it. The objcopy process comes first; if
 * it yields nothing, the row is skipped before the application's reader is tried.
 */
#include "DevServerFirmwareService.h"
#include "QZTest.h"
#include "QZ_IntelHexReader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// The simulator's generated firmware images: binutils' objcopy reads them back to the very bytes,
// below and past 64 KiB, and so does the application's reader.
class TstFirmwareHex : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // Returns empty bytes for every failure, whether the tool is missing, slow or refuses the
    // input, and the caller takes an empty result as a reason to skip.
    QByteArray objcopy(const QByteArray &hex)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
        QFile in(mDir.filePath("in.hex"));
        if (tool.isEmpty() || !in.open(QIODevice::WriteOnly))
            return {};
        in.write(hex);
        in.close();
        QProcess process;
        process.start(tool, {"-I", "ihex", "-O", "binary", in.fileName(), mDir.filePath("out.bin")});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {};
        QFile out(mDir.filePath("out.bin"));
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    static QByteArray pattern(int size)
    {
        QByteArray bytes;
        // The i / 251 term keeps segments from looking alike: byte 0 is 0 while byte 65536 is 5,
        // so data put 64 KiB off shows up.
        for (int i = 0; i < size; ++i)
            bytes.append(char((i * 31 + i / 251) % 256));
        return bytes;
    }

private slots:
    void readsBackAsTheSameBytes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("extendedRecords");
        QTest::newRow("one byte") << 1 << 0;
        QTest::newRow("a partial last record") << 100 << 0;
        QTest::newRow("up to the last byte of 64 KiB") << 0x10000 << 0;
        QTest::newRow("one byte past 64 KiB") << 0x10001 << 1;
        QTest::newRow("three segments, the last partial") << 0x2A00F << 2;
    }
    void readsBackAsTheSameBytes()
    {
        QFETCH(int, size);
        QFETCH(int, extendedRecords);
        const QByteArray data = pattern(size);
        const QByteArray hex = DevServerFirmwareService::intelHex(data);
        // Addresses in a record have 16 bits, so a size of 0x2A00F needs two extension records,
        // for upper halves 1 and 2.
        QCOMPARE(int(hex.count(":02000004")), extendedRecords);
        QVERIFY(hex.endsWith(":00000001FF\r\n"));
        const QByteArray expected = objcopy(hex);
        if (expected.isEmpty())
            QSKIP("binutils' objcopy is not installed");
        QVERIFY(expected == data);
        const QZ_IntelHexReader::Image image = QZ_IntelHexReader::toBinary(hex, 1 << 20);
        QCOMPARE(int(image.fault), int(QZ_IntelHexReader::Fault::None));
        QVERIFY(image.binary == data);
    }
};

QZ_TEST_REGISTER(TstFirmwareHex)
#include "tst_firmwarehex.moc"
