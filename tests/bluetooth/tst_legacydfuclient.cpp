/*
 * Exercises the DFU client as a plain state machine: bytes of a control point notification go in,
 * and a step with writes, percentages or an error comes out. The helpers build images, receipts
 * and responses, and hexOf() turns writes into readable strings with their target. transfer()
 * plays a complete boot loader, while upTo() supplies the notifications that bring a 1000-byte
 * image to a named stage. From those stages the tests check which input advances the exchange,
 * which ends it with an error, and which must be ignored.
 */
#include "QZTest.h"
#include "QZ_LegacyDfuClient.h"

namespace {
QByteArray image(int size)
{
    QByteArray bytes;
    // 251 is not a multiple of the 20-byte packet, so neighbouring packets differ and a swapped or
    // repeated one shows up when the image is compared.
    for (int i = 0; i < size; ++i)
        bytes.append(char(i % 251));
    return bytes;
}

QByteArray receipt(quint32 bytes)
{
    QByteArray value(1, char(0x11));
    // The count goes out lowest byte first: receipt(200) is 11 c8 00 00 00.
    for (int i = 0; i < 4; ++i)
        value.append(char((bytes >> (8 * i)) & 0xFF));
    return value;
}

QByteArray response(quint8 request, quint8 status)
{
    // Three bytes: the response code, the request being answered and its status, where 1 is
    // success. response(0x03, 6) is 10 03 06.
    return QByteArray(1, char(0x10)) + char(request) + char(status);
}

QStringList hexOf(const QList<QZ_DfuWrite> &writes)
{
    QStringList out;
    for (const QZ_DfuWrite &write : writes)
        out.append((write.target == QZ_DfuWrite::Target::ControlPoint ? "cp:" : "pk:") + write.bytes.toHex());
    return out;
}
} // namespace

// The legacy DFU client without a link: the requests' bytes, the image cut into packets between
// receipts, and every response status.
class TstLegacyDfuClient : public QObject {
    Q_OBJECT

    // The whole transfer as a boot loader sees it: each receipt acknowledges what came so far.
    static QZ_DfuStep transfer(QZ_LegacyDfuClient &client, QList<QZ_DfuWrite> &writes, QList<int> &percentages)
    {
        writes += client.start().writes;
        QZ_DfuStep step = client.onControlPoint(response(0x01, 1));
        while (true) {
            writes += step.writes;
            percentages += step.percentages;
            // A step without writes also ends the loop, since a client that has stopped sending
            // would otherwise be fed the same receipt for ever.
            if (step.allPacketsSent || !step.error.isEmpty() || step.writes.isEmpty())
                return step;
            // Packets written times 20, capped at the image size because the last packet may be
            // short. For 205 bytes the first ten packets give receipt(200), which brings out the
            // eleventh and ends the loop.
            step = client.onControlPoint(receipt(quint32(qMin<qint64>(qint64(client.writingPacketNumber()) * 20,
                                                                   client.binFileSize()))));
        }
    }

private slots:
    void startsWithStartDfuAndTheSizeRecord()
    {
        QZ_LegacyDfuClient client(image(1234));
        // 1234 is 0x04d2, sent lowest byte first as d2 04 00 00 after eight zero bytes.
        QCOMPARE(hexOf(client.start().writes), (QStringList{"cp:0104", "pk:0000000000000000d2040000"}));
    }

    void packets_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("lastPacket");
        QTest::newRow("one byte: one packet") << 1 << 1 << 1;
        QTest::newRow("exactly 20: one full packet") << 20 << 1 << 20;
        QTest::newRow("21: a packet of one after a full one") << 21 << 2 << 1;
        QTest::newRow("a multiple of 20 ends full") << 400 << 20 << 20;
        // 205 is ten full packets and 5 bytes over, so the eleventh packet leaves only after a
        // receipt.
        QTest::newRow("205: more than one receipt, partial last") << 205 << 11 << 5;
    }
    void packets()
    {
        QFETCH(int, size);
        QFETCH(int, packets);
        QFETCH(int, lastPacket);
        QZ_LegacyDfuClient client(image(size));
        QList<QZ_DfuWrite> writes;
        QList<int> percentages;
        const QZ_DfuStep last = transfer(client, writes, percentages);
        QVERIFY(last.allPacketsSent);
        QCOMPARE(client.numberOfPackets(), packets);
        // Start DFU, the size, then the receipt request and Receive Firmware Image before the packets.
        const QStringList order = hexOf(writes);
        // The size record is compared with itself, as startsWithStartDfuAndTheSizeRecord() covers
        // its bytes. In 080a00 the interval of ten packets follows the 08, lowest byte first.
        QCOMPARE(order.mid(0, 4), (QStringList{"cp:0104", order.at(1), "cp:080a00", "cp:03"}));
        QByteArray sent;
        const QList<QZ_DfuWrite> packetWrites = writes.mid(4);
        QCOMPARE(packetWrites.size(), packets);
        for (const QZ_DfuWrite &write : packetWrites) {
            QCOMPARE(write.target, QZ_DfuWrite::Target::Packet);
            sent += write.bytes;
        }
        QCOMPARE(sent, image(size));
        QCOMPARE(packetWrites.last().bytes.size(), lastPacket);
        // A percentage after every packet but the last, rising from 0 and below 100.
        QCOMPARE(percentages.size(), packets - 1);
        // Each value counts the bytes ahead of the packet just sent, divided as integers: for 205
        // bytes the second is 2000 / 205 = 9 and the tenth 18000 / 205 = 87. A one-packet image
        // has none.
        for (int i = 0; i < percentages.size(); ++i)
            QCOMPARE(percentages.at(i), i * 20 * 100 / size);
        // A receipt after the last packet writes nothing.
        QVERIFY(client.onControlPoint(receipt(quint32(size))).writes.isEmpty());
    }

    void tenPacketsPerReceipt()
    {
        QZ_LegacyDfuClient client(image(1000));
        client.start();
        // The two extra writes are the receipt request and Receive Firmware Image, which go out
        // together with the first ten packets.
        QCOMPARE(client.onControlPoint(response(0x01, 1)).writes.size(), 2 + 10);
        QCOMPARE(client.onControlPoint(receipt(200)).writes.size(), 10);
        QCOMPARE(client.writingPacketNumber(), 20);
    }

    void validatesThenActivates()
    {
        QZ_LegacyDfuClient client(image(20));
        client.start();
        client.onControlPoint(response(0x01, 1));
        // The 20-byte image is a single packet, already sent with the start response, so success
        // for 0x03 is valid here and moves on to validation.
        QCOMPARE(hexOf(client.onControlPoint(response(0x03, 1)).writes), QStringList{"cp:04"});
        QVERIFY(!client.activated());
        const QZ_DfuStep step = client.onControlPoint(response(0x04, 1));
        QCOMPARE(hexOf(step.writes), QStringList{"cp:05"});
        // The client counts as activated once it has issued 05; no response to that request is
        // needed.
        QVERIFY(client.activated());
    }

    // The image of 1000 bytes (50 packets) driven to the point named, each response to the
    // request just made.
    static QList<QByteArray> upTo(const QString &stage)
    {
        QList<QByteArray> values;
        if (stage == "start")
            return values;
        values << response(0x01, 1); // ten packets out
        if (stage == "receiving")
            return values;
        // Receipts for 200, 400, 600 and 800 each release ten packets, which with the first ten
        // makes 50. There is none for 1000, so at "sent" the last ten packets are out but not yet
        // acknowledged.
        for (quint32 bytes = 200; bytes < 1000; bytes += 200)
            values << receipt(bytes);
        if (stage == "sent")
            return values;
        values << response(0x03, 1);
        return values; // "validating"
    }

    void failures_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("start: 2") << "start" << response(0x01, 2) << "Error on StartDFU\n Message: Invalid Response";
        QTest::newRow("start: 3") << "start" << response(0x01, 3) << "Error on StartDFU\n Message: Operation Not Supported";
        QTest::newRow("start: 4") << "start" << response(0x01, 4) << "Error on StartDFU\n Message: Data Size Exceeds";
        QTest::newRow("receive: 6") << "sent" << response(0x03, 6) << "Error on Receive Firmware Image\n Message: Operation Failed";
        // Success for 0x03 answers the request that is open while receiving, so it is not ignored
        // as out of turn; with only 10 of 50 packets out it is an error.
        QTest::newRow("received before the last packet left")
            << "receiving" << response(0x03, 1) << "Error on Receive Firmware Image\n Message: 10 of 50 packets sent";
        QTest::newRow("validate: 0") << "validating" << response(0x04, 0) << "Error on Validate Firmware Request\n Message: unknown Error";
        QTest::newRow("validate: 7") << "validating" << response(0x04, 7) << "Error on Validate Firmware Request\n Message: unknown Error";
        // One byte off is enough: ten packets of 20 make 200, and the count must match exactly.
        QTest::newRow("receipt counts a byte more")
            << "receiving" << receipt(201) << "Error on Packet Receipt\n Message: 201 bytes received, 200 sent";
    }
    void failures()
    {
        QFETCH(QString, stage);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        QZ_LegacyDfuClient client(image(1000));
        client.start();
        // The steps leading up must be free of errors, so that the error compared below comes from
        // the value under test.
        for (const QByteArray &before : upTo(stage))
            QVERIFY(client.onControlPoint(before).error.isEmpty());
        const QZ_DfuStep step = client.onControlPoint(value);
        QCOMPARE(step.error, error);
        // Whatever the cause, a failure leads to the single write 06 and ends the exchange.
        QCOMPARE(hexOf(step.writes), QStringList{"cp:06"});
        QVERIFY(client.ended());
        QVERIFY(!client.activated());
        // Nothing follows an ended exchange.
        QVERIFY(client.onControlPoint(response(0x03, 1)).writes.isEmpty());
    }

    // A response to a request other than the one last made moves nothing: no write, no error, and
    // above all no activation, whatever the stage.
    void responsesToOtherRequestsIgnored_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("validated while starting") << "start" << response(0x04, 1);
        QTest::newRow("validated after 3 %") << "receiving" << response(0x04, 1);
        QTest::newRow("validated with every packet out, unreceived") << "sent" << response(0x04, 1);
        QTest::newRow("received while starting") << "start" << response(0x03, 1);
        QTest::newRow("start again while receiving") << "receiving" << response(0x01, 1);
        // Even a failure status is dropped when its request was never made, so a stray response
        // cannot end a good transfer.
        QTest::newRow("init packet, never sent") << "receiving" << response(0x02, 5);
        QTest::newRow("a receipt before the start is answered") << "start" << receipt(0);
        QTest::newRow("received again while validating") << "validating" << response(0x03, 1);
    }
    void responsesToOtherRequestsIgnored()
    {
        QFETCH(QString, stage);
        QFETCH(QByteArray, value);
        QZ_LegacyDfuClient client(image(1000));
        client.start();
        for (const QByteArray &before : upTo(stage))
            client.onControlPoint(before);
        // Compared again after the call, because a value taken for progress would move the packet
        // count on.
        const int written = client.writingPacketNumber();
        const QZ_DfuStep step = client.onControlPoint(value);
        QVERIFY(step.writes.isEmpty());
        QVERIFY(step.error.isEmpty());
        QVERIFY(!client.ended());
        QVERIFY(!client.activated());
        QCOMPARE(client.writingPacketNumber(), written);
    }

    void ignored_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("empty") << QByteArray();
        // Too short to carry a status, so it must not be read as an answer to Start DFU. The next
        // row likewise has two of the four count bytes.
        QTest::newRow("two bytes") << QByteArray::fromHex("1001");
        QTest::newRow("receipt without its count") << QByteArray::fromHex("110a00");
        QTest::newRow("response to activate (only logged)") << response(0x05, 1);
        QTest::newRow("another response code") << QByteArray::fromHex("120101");
    }
    void ignored()
    {
        QFETCH(QByteArray, value);
        QZ_LegacyDfuClient client(image(100));
        client.start();
        const QZ_DfuStep step = client.onControlPoint(value);
        QVERIFY(step.writes.isEmpty());
        QVERIFY(step.error.isEmpty());
        QVERIFY(!client.ended());
    }
};

QZ_TEST_REGISTER(TstLegacyDfuClient)
#include "tst_legacydfuclient.moc"
