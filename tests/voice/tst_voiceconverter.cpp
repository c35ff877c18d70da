/*
 * Checks the conversion between WAV recordings and AMR files by building inputs byte by byte and
 * measuring what comes out. The helpers make a sine tone and wrap it in RIFF chunks whose header
 * fields can be chosen freely, which yields both ordinary recordings and ones that must be
 * refused. A test puts such a file into the voice folder, calls the converter with its bare name
 * and reads the result from the same folder. An empty returned name means refusal. Expected sizes
 * follow from 20 ms frames: 160 samples, 32 bytes of AMR or 320 bytes of WAV.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AmrFormat.h"
#include "QZ_GlobalData.h"
#include "QZ_Paths.h"
#include "QZ_VoiceConverter.h"
#include "QZ_WavFormat.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {
QVector<qint16> sine(int rate, int samples)
{
    QVector<qint16> pcm(samples);
    for (int i = 0; i < samples; ++i)
        pcm[i] = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    return pcm;
}

// A RIFF chunk: id, little-endian size, body, and a zero byte after an odd body. The size does not
// count that padding, so a reader has to skip it by itself to find the next chunk.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    char size[4];
    qToLittleEndian(quint32(body.size()), size);
    return id + QByteArray(size, 4) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// A RIFF/WAVE file with a 16-byte format block and the chunks given between it and the samples.
QByteArray wavFile(quint16 format, quint16 channels, quint32 rate, quint16 bits, const QByteArray &between,
                   const QVector<qint16> &pcm, bool withData = true)
{
    // Fields by offset: format 0, channels 2, rate 4, bytes per second 8, bytes per sample group
    // 12, bits 14. One channel of 16 bits at 8000 Hz gives 16000 and 2 for the derived pair.
    QByteArray fmt(16, '\0');
    qToLittleEndian(format, fmt.data());
    qToLittleEndian(channels, fmt.data() + 2);
    qToLittleEndian(rate, fmt.data() + 4);
    qToLittleEndian(quint32(rate * channels * bits / 8), fmt.data() + 8);
    qToLittleEndian(quint16(channels * bits / 8), fmt.data() + 12);
    qToLittleEndian(bits, fmt.data() + 14);
    // Samples are written with two bytes whatever the header says about bits, so the 8-bit row
    // differs from a good file in its header: 4000 samples fill the 8000 bytes of one second at 8
    // bits.
    QByteArray samples;
    for (qint16 s : pcm) {
        char raw[2];
        qToLittleEndian(s, raw);
        samples.append(raw, 2);
    }
    QByteArray body = "WAVE" + chunk("fmt ", fmt) + between + (withData ? chunk("data", samples) : QByteArray());
    char size[4];
    qToLittleEndian(quint32(body.size()), size);
    return "RIFF" + QByteArray(size, 4) + body;
}

// Does no bounds check. Callers compare the file's size first, which ends the test before a read
// could go past the end.
quint32 u32At(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16At(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
} // namespace

// WAV recordings to the watch's AMR-NB files and back, through the real opencore codec, file to
// file in the voice folder.
class TstVoiceConverter : public QObject {
    Q_OBJECT

    QString voiceFolder() const { return QZ_GlobalData::shareQZData()->getLuvetraVoicePath(); }

    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(voiceFolder() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns an empty array for a file that cannot be opened, so a file that was never written
    // shows up as a size of 0.
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(voiceFolder() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init() { QZTestWorld::reset(); }

    // 8000 samples are 50 frames, so the AMR file has 6 + 50 * 32 = 1606 bytes. Back in WAV they
    // are 16000 bytes of samples after a 48-byte header.
    void oneSecondGoesThereAndBack()
    {
        put("20260305090708123.wav", QZ_WavFormat::write(sine(8000, 8000)));
        QCOMPARE(QZ_VoiceConverter::wavToAmr("20260305090708123.wav"), QString("20260305090708123.amr"));
        const QByteArray amr = fileBytes("20260305090708123.amr");
        QCOMPARE(amr.size(), 1606);
        QVERIFY(amr.startsWith("#!AMR\n"));
        // 0x3c is 0011 1100 in binary: the frame type 7 stands in bits 3 to 6 and the quality flag
        // in bit 2.
        QCOMPARE(quint8(amr.at(6)), quint8(0x3c)); // MR122, quality bit set

        // Without removing the recording, the checks below could read the old file instead of the
        // one the converter writes.
        QFile::remove(voiceFolder() + "20260305090708123.wav");
        QCOMPARE(QZ_VoiceConverter::amrToWav("20260305090708123.amr"), QString("20260305090708123.wav"));
        const QByteArray wav = fileBytes("20260305090708123.wav");
        QCOMPARE(wav.size(), 16048);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(u32At(wav, 4), 16040u);
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        // The format chunk is 20 bytes long here, not 16, which moves the data chunk's id to 12 +
        // 8 + 20 = 40, its size to 44 and the samples to 48.
        QCOMPARE(u32At(wav, 16), 20u);
        QCOMPARE(u16At(wav, 20), quint16(1));
        QCOMPARE(u16At(wav, 22), quint16(1));
        QCOMPARE(u32At(wav, 24), 8000u);
        QCOMPARE(u32At(wav, 28), 16000u);
        QCOMPARE(u16At(wav, 32), quint16(2));
        QCOMPARE(u16At(wav, 34), quint16(16));
        QCOMPARE(wav.mid(40, 4), QByteArray("data"));
        QCOMPARE(u32At(wav, 44), 16000u);
    }

    // 8100 samples are 50 whole frames and 100 samples left over, which are dropped; 159 samples
    // make no frame, so that file is refused. One second at 44.1 kHz becomes 8000 samples and
    // again 1606 bytes.
    void wavInput_data()
    {
        QTest::addColumn<QByteArray>("wav");
        QTest::addColumn<int>("amrSize"); // 0: refused

        const QByteArray list = chunk("LIST", "INFOISFT\x05\0\0\0qzwat"); // an odd size, padded
        QTest::newRow("a LIST chunk before the samples") << wavFile(1, 1, 8000, 16, list, sine(8000, 8000)) << 1606;
        QTest::newRow("partial last frame dropped") << wavFile(1, 1, 8000, 16, {}, sine(8000, 8100)) << 1606;
        QTest::newRow("44.1 kHz resampled to 8 kHz") << wavFile(1, 1, 44100, 16, {}, sine(44100, 44100)) << 1606;
        QTest::newRow("no data chunk") << wavFile(1, 1, 8000, 16, list, {}, false) << 0;
        QTest::newRow("stereo") << wavFile(1, 2, 8000, 16, {}, sine(8000, 16000)) << 0;
        QTest::newRow("8-bit") << wavFile(1, 1, 8000, 8, {}, sine(8000, 4000)) << 0;
        QTest::newRow("not linear PCM") << wavFile(3, 1, 8000, 16, {}, sine(8000, 8000)) << 0;
        QTest::newRow("under 20 ms") << wavFile(1, 1, 8000, 16, {}, sine(8000, 159)) << 0;
        QByteArray lying = wavFile(1, 1, 8000, 16, chunk("junk", "xx"), sine(8000, 8000));
        // The junk chunk begins after the 12 bytes of the RIFF header and the 24 of the format
        // chunk, and its size follows its 4-byte id.
        qToLittleEndian(quint32(0xfffffff0), lying.data() + 36 + 4); // the junk chunk claims 4 GB
        QTest::newRow("a chunk size beyond the file") << lying << 0;
        QTest::newRow("not RIFF") << QByteArray("RIFX0000WAVE") << 0;
    }

    void wavInput()
    {
        QFETCH(QByteArray, wav);
        QFETCH(int, amrSize);
        put("in.wav", wav);
        const QString amr = QZ_VoiceConverter::wavToAmr("in.wav");
        QCOMPARE(amr.isEmpty(), amrSize == 0);
        if (amrSize)
            QCOMPARE(fileBytes(amr).size(), amrSize);
    }

    // Nine frames count: one of speech, the SID, the six of types 9 to 14 and NO_DATA; the cut one
    // at the end adds nothing. Types 9 to 14 are frames 2 to 7, hence the range of the silence
    // check.
    void amrFrameTypes()
    {
        // One frame of every type the storage format may hold, each sized by its own header byte.
        const QByteArray speech = QZ_AmrFormat::encode(sine(8000, 160)).mid(6);
        QByteArray amr = "#!AMR\n" + speech;
        amr += char(8 << 3) + QByteArray(5, '\0');  // SID
        for (int type = 9; type <= 14; ++type)
            amr += char(type << 3) + QByteArray(QZ_AmrFormat::frameSize(quint8(type << 3)) - 1, '\x55');
        amr += char(15 << 3);                       // NO_DATA
        amr += speech.left(10);                      // a cut last frame
        const auto pcm = QZ_AmrFormat::decode(amr);
        QVERIFY(pcm);
        QCOMPARE(pcm->size(), 9 * 160);
        for (int i = 2 * 160; i < 8 * 160; ++i)
            QCOMPARE(pcm->at(i), qint16(0)); // types 9-14 are silence

        put("frames.amr", amr);
        QCOMPARE(QZ_VoiceConverter::amrToWav("frames.amr"), QString("frames.wav"));
        QCOMPARE(fileBytes("frames.wav").size(), 48 + 9 * 320);
    }

    void notAmrIsRefused()
    {
        put("plain.amr", "RIFF....WAVE");
        QVERIFY(QZ_VoiceConverter::amrToWav("plain.amr").isEmpty());
        QVERIFY(!QFile::exists(voiceFolder() + "plain.wav"));
        QVERIFY(QZ_VoiceConverter::amrToWav("missing.amr").isEmpty());
    }

    // Folder and file name both contain "wav" and "amr", so replacing these letters anywhere but
    // in the extension would lead to a wrong path.
    void onlyTheExtensionIsSwapped()
    {
        QZ_Paths::setDocumentsFolder(QZTestWorld::path() + "/wav-amr-docs");
        put("wavamr.wav", QZ_WavFormat::write(sine(8000, 800)));
        QCOMPARE(QZ_VoiceConverter::wavToAmr("wavamr.wav"), QString("wavamr.amr"));
        QVERIFY(QFile::exists(QZTestWorld::path() + "/wav-amr-docs/qzVoice/wavamr.amr"));
        QCOMPARE(QZ_VoiceConverter::amrToWav("wavamr.amr"), QString("wavamr.wav"));
    }
};

QZ_TEST_REGISTER(TstVoiceConverter)
#include "tst_voiceconverter.moc"
