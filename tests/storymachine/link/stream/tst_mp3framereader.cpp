// The MP3 frame-header reader: one header per row, and the test tones cut into packets whatever the
// pieces the bytes arrive in, with a tag, junk and a false sync in the way.

#include "QZTest.h"

#include "Mp3FrameReader.h"

#include <QFile>

namespace {
// Gives an empty array when the file can't be opened; `tonesInPieces` checks for that first, so a
// missing fixture does not pass as a stream without packets.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(QZ_TEST_FIXTURES "/mp3/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Feeds the bytes in order, the last piece being shorter if need be, then adds what `finish` still
// releases at the end of the stream. Empty input skips the loop and tests `finish` alone.
QList<Mp3Packet> readInPieces(Mp3FrameReader &reader, const QByteArray &bytes, qsizetype piece)
{
    QList<Mp3Packet> packets;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        packets += reader.append(bytes.mid(at, piece));
    return packets + reader.finish();
}

QByteArray header(uint32_t word)
{
    // Writes the word as four bytes, high byte first: 0xFFFB9000 becomes FF FB 90 00. The padding
    // keeps leading zeros, so the result is four bytes for small words too.
    return QByteArray::fromHex(QByteArray::number(word, 16).rightJustified(8, '0'));
}
} // namespace

class TestMp3FrameReader : public QObject {
    Q_OBJECT
private slots:
    void headers_data()
    {
        QTest::addColumn<uint32_t>("word");
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("samplesPerFrame");
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<int>("maxFrameSize");
        // A frame's size is samples / 8 * bit rate / sample rate, rounded down: 144 * 128000 /
        // 44100 = 417, or 418 with the padding byte. The maximum takes the highest bit rate of the
        // version plus padding: 144 * 320000 / 44100 = 1044, and 1 makes 1045.
        QTest::newRow("MPEG-1 128k 44.1 kHz stereo") << 0xFFFB9000u << 128000 << 44100 << 2 << 1152 << 417 << 1045;
        QTest::newRow("MPEG-1 padded") << 0xFFFB9200u << 128000 << 44100 << 2 << 1152 << 418 << 1045;
        QTest::newRow("MPEG-1 320k 32 kHz: the largest frame") << 0xFFFBE800u << 320000 << 32000 << 2 << 1152 << 1440 << 1441;
        // MPEG-2 frames hold 576 samples, so the factor is 72: 72 * 64000 / 22050 = 208. The
        // highest bit rate is 160000 here, which gives 522 + 1 = 523.
        QTest::newRow("MPEG-2 64k 22.05 kHz mono") << 0xFFF380C4u << 64000 << 22050 << 1 << 576 << 208 << 523;
        QTest::newRow("MPEG-2.5 8k 8 kHz mono") << 0xFFE318C0u << 8000 << 8000 << 1 << 576 << 72 << 1441;
        QTest::newRow("with CRC") << 0xFFFA9000u << 128000 << 44100 << 2 << 1152 << 417 << 1045;
        // From here on a bit rate of 0 marks a header that must be refused; the other columns are
        // not read for these rows.
        QTest::newRow("no sync") << 0xFF7B9000u << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("reserved version") << 0xFFEB9000u << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("Layer II") << 0xFFFD9000u << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("free format") << 0xFFFB0000u << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("bad bit rate") << 0xFFFBF000u << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("reserved sample rate") << 0xFFFB9C00u << 0 << 0 << 0 << 0 << 0 << 0;
    }
    void headers()
    {
        QFETCH(uint32_t, word);
        QFETCH(int, bitRate);
        const QByteArray bytes = header(word);
        // `bytes` is a named variable because the parser reads through a raw pointer into it. It
        // gets exactly the four header bytes.
        const std::optional<Mp3FrameHeader> parsed = Mp3FrameHeader::parse(reinterpret_cast<const uint8_t *>(bytes.constData()));
        QCOMPARE(parsed.has_value(), bitRate != 0);
        if (!parsed)
            return;
        QCOMPARE(parsed->bitRate, bitRate);
        QTEST(parsed->sampleRate, "sampleRate");
        QTEST(parsed->channels, "channels");
        QTEST(parsed->samplesPerFrame, "samplesPerFrame");
        QTEST(parsed->frameSize, "frameSize");
        QTEST(parsed->maxFrameSize, "maxFrameSize");
    }

    // Every piece size gives the same packets, back to back from the data offset to the end of the
    // audio (an ID3v1 trailer is no frame).
    void tonesInPieces_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("piece");
        QTest::addColumn<qint64>("dataOffset");
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<int>("trailer");
        // Pieces of 1 and 3 bytes cut through the four-byte headers, so the reader has to carry
        // partial headers and frames over to the next call.
        for (int piece : {1, 3, 2048, 1 << 20}) {
            // The encoder's Info frame (208 bytes) before the audio is no packet.
            QTest::addRow("tagged short, pieces of %d", piece) << "short.mp3" << piece << qint64(114 + 208) << 64000 << 128;
            QTest::addRow("long, pieces of %d", piece) << "long.mp3" << piece << qint64(208) << 64000 << 0;
            // This file has no tag and no Info frame, so its audio starts at byte 0.
            QTest::addRow("low, pieces of %d", piece) << "low.mp3" << piece << qint64(0) << 32000 << 0;
        }
    }
    void tonesInPieces()
    {
        QFETCH(QString, file);
        QFETCH(int, piece);
        QFETCH(qint64, dataOffset);
        const QByteArray bytes = fixture(qPrintable(file));
        QVERIFY(!bytes.isEmpty());
        Mp3FrameReader reader;
        const QList<Mp3Packet> packets = readInPieces(reader, bytes, piece);
        QVERIFY(!reader.hasGivenUp());
        QCOMPARE(reader.dataOffset(), dataOffset);
        QTEST(reader.format()->bitRate, "bitRate");
        QCOMPARE(reader.format()->sampleRate, 22050);
        // Walks the packets: each must start where the one before ended, which rules out gaps and
        // overlaps. Offsets count from the start of the stream, not from the data offset.
        qint64 next = dataOffset;
        for (const Mp3Packet &packet : packets) {
            QCOMPARE(packet.offset, next);
            QCOMPARE(packet.bytes, bytes.mid(packet.offset, packet.bytes.size()));
            next += packet.bytes.size();
        }
        QFETCH(int, trailer);
        // Ends the walk at the last audio byte: for short.mp3 that is 128 bytes before the end of
        // the file, for the other two the end itself.
        QCOMPARE(next, qint64(bytes.size() - trailer));
    }

    // Junk and a lone false sync before the audio are stepped over; the audio starts after them.
    void junkAndFalseSyncBeforeTheAudio()
    {
        const QByteArray tone = fixture("low.mp3");
        // 300 + 4 + 50 = 354 bytes of junk. The header in it claims a frame of 417 bytes, so a
        // following frame would have to start at 300 + 417 = 717, which is byte 363 of the tone
        // and inside one of its frames.
        const QByteArray junk = QByteArray(300, '\x11') + header(0xFFFB9000u) + QByteArray(50, '\x22');
        Mp3FrameReader reader;
        // The first piece of 700 bytes ends before byte 717, so the false header cannot be checked
        // against its successor until the second piece arrives.
        const QList<Mp3Packet> packets = readInPieces(reader, junk + tone, 700);
        QCOMPARE(reader.dataOffset(), qint64(junk.size()));
        QCOMPARE(packets.first().offset, qint64(junk.size()));
        QCOMPARE(packets.last().offset + packets.last().bytes.size(), qint64(junk.size() + tone.size()));
    }

    // A first frame holding an encoder's Xing or Info tag is no audio, whatever the frame's form;
    // the same bytes later in the stream are audio.
    void encoderTagFrameIsNoPacket_data()
    {
        QTest::addColumn<uint32_t>("word");
        QTest::addColumn<int>("tagAt");
        QTest::addColumn<QByteArray>("tag");
        // The tag stands after the 4 header bytes and the side information, which is 32 bytes for
        // MPEG-1 stereo (4 + 32 = 36), 17 for MPEG-1 mono or MPEG-2 stereo (21) and 9 for MPEG-2
        // mono (13). A CRC moves it by 2 bytes, hence 38.
        QTest::newRow("MPEG-1 stereo Info") << 0xFFFB9000u << 36 << QByteArray("Info");
        QTest::newRow("MPEG-1 stereo Xing") << 0xFFFB9000u << 36 << QByteArray("Xing");
        QTest::newRow("MPEG-1 stereo with CRC") << 0xFFFA9000u << 38 << QByteArray("Xing");
        QTest::newRow("MPEG-1 mono") << 0xFFFB90C0u << 21 << QByteArray("Info");
        QTest::newRow("MPEG-2 mono") << 0xFFF380C4u << 13 << QByteArray("Info");
        QTest::newRow("MPEG-2 stereo") << 0xFFF38004u << 21 << QByteArray("Xing");
        // Other text in the same place does not make a tag frame, so this first frame counts as
        // audio.
        QTest::newRow("no tag") << 0xFFFB9000u << 36 << QByteArray("LAME");
    }
    void encoderTagFrameIsNoPacket()
    {
        QFETCH(uint32_t, word);
        QFETCH(int, tagAt);
        QFETCH(QByteArray, tag);
        const QByteArray head = header(word);
        const int size = Mp3FrameHeader::parse(reinterpret_cast<const uint8_t *>(head.constData()))->frameSize;
        // A whole frame of zeros behind its header. The tag then replaces four bytes by four, so
        // the size still matches what the header says.
        QByteArray frame = head + QByteArray(size - 4, '\0');
        frame.replace(tagAt, 4, tag);
        // The same header with a different filling, so that packet contents tell the tag frame and
        // the audio apart.
        const QByteArray audio = head + QByteArray(size - 4, '\x55');
        const QByteArray stream = frame + audio + audio + frame + audio;
        Mp3FrameReader reader;
        const QList<Mp3Packet> packets = readInPieces(reader, stream, 100);
        const bool skipped = tag != "LAME";
        // Five frames go in. With a tag the first is left out, which leaves 4 packets and moves
        // the data offset by one frame, 417 bytes for the first row.
        QCOMPARE(packets.size(), skipped ? 4 : 5);
        QCOMPARE(reader.dataOffset(), skipped ? qint64(size) : 0);
        QCOMPARE(packets.first().offset, reader.dataOffset());
        QCOMPARE(packets.at(packets.size() - 2).bytes, frame); // only a first frame is the encoder's
    }

    void bytesThatAreNoMp3GiveUp_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Ten bytes more than the window, so the search limit is passed by the bytes themselves.
        QTest::newRow("a window of zeros") << QByteArray(Mp3FrameReader::kSearchWindow + 10, '\0');
        QTest::newRow("text that ends") << QByteArray("this is no audio at all");
        // A ten-byte tag header whose size field says 5, then those 5 bytes: a well-formed tag
        // with nothing after it. The length is given because the header contains zeros, and
        // "abcde" is apart because its letters would be read as part of the hex escape.
        QTest::newRow("only a tag") << (QByteArray("ID3\x03\x00\x00\x00\x00\x00\x05", 10) + "abcde");
        QTest::newRow("empty") << QByteArray();
    }
    void bytesThatAreNoMp3GiveUp()
    {
        QFETCH(QByteArray, bytes);
        Mp3FrameReader reader;
        QVERIFY(readInPieces(reader, bytes, 2048).isEmpty());
        QVERIFY(reader.hasGivenUp());
        // Giving up is final: a good file appended afterwards yields no packets.
        QVERIFY(reader.append(fixture("long.mp3")).isEmpty());
    }

    // A seek restarts the packets at a byte in the middle of a frame; the next whole frame follows.
    void restartInsideAFrame()
    {
        const QByteArray tone = fixture("long.mp3");
        Mp3FrameReader reader;
        const QList<Mp3Packet> all = readInPieces(reader, tone, 2048);
        const Mp3Packet &tenth = all.at(10);
        // Five bytes before the packet at index 10, which is inside the packet at index 9. The
        // rest of that one must be skipped, not returned as a short packet.
        reader.restartAt(tenth.offset - 5);
        // The bytes must begin at the very position given to `restartAt`, since the reader counts
        // packet offsets on from there.
        const QList<Mp3Packet> after = reader.append(tone.mid(tenth.offset - 5, 4096));
        QVERIFY(!after.isEmpty());
        QCOMPARE(after.first().offset, tenth.offset);
        // A restart does not move the data offset: it still names the start of the audio as found
        // in the first reading.
        QCOMPARE(reader.dataOffset(), all.first().offset);
    }
};

QZ_TEST_REGISTER(TestMp3FrameReader)
#include "tst_mp3framereader.moc"
