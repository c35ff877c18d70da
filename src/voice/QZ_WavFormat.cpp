/*
 * Turns a recorded WAV file into samples, and samples back into a WAV file, in memory. read()
 * checks the RIFF start, then walks the chunks until it has met the format block and, after it,
 * the samples; a refusal comes back through failure() with an empty sample list. write() joins
 * header and samples without changing the rate, so its input must already be at 8000 Hz.
 */
#include "QZ_WavFormat.h"

#include "QZ_PcmResampler.h"
#include "QZ_WavHeader.h"

#include <QtEndian>

#include <algorithm>

namespace {
constexpr quint16 kLinearPcm = 1;
constexpr qsizetype kRiffHeaderSize = 12;
constexpr qsizetype kChunkHeaderSize = 8;
constexpr qsizetype kFormatMinSize = 16;

// Reads two bytes without a check, so the caller must have made sure they are there.
quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QZ_WavFormat::Samples failure(const char *why)
{
    return {{}, QString::fromLatin1(why)};
}
} // namespace

QZ_WavFormat::Samples QZ_WavFormat::read(const QByteArray &wav)
{
    if (wav.size() < kRiffHeaderSize || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return failure("not a RIFF/WAVE file");
    std::optional<quint32> rate;
    qsizetype at = kRiffHeaderSize;
    while (wav.size() - at >= kChunkHeaderSize) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 declared = u32(wav, at + 4);
        const qsizetype bodyAt = at + kChunkHeaderSize;
        const qsizetype available = wav.size() - bodyAt;
        if (id == "fmt ") {
            // Sixteen bytes must be both claimed and present, because the bit depth is read at
            // offset 14 and takes two.
            if (declared < kFormatMinSize || available < kFormatMinSize)
                return failure("format block too short");
            if (u16(wav, bodyAt) != kLinearPcm)
                return failure("not linear PCM");
            if (u16(wav, bodyAt + 2) != 1)
                return failure("not mono");
            if (u16(wav, bodyAt + 14) != 16)
                return failure("not 16-bit");
            rate = u32(wav, bodyAt + 4);
            if (*rate == 0)
                return failure("no sample rate");
        } else if (id == "data") {
            if (!rate)
                return failure("samples before the format block");
            // A recorder that stopped early leaves a size beyond the file: take what is there.
            const qsizetype size = std::min<qsizetype>(declared, available) / 2 * 2;
            // An odd last byte was dropped above: 1001 bytes count as 1000 and give 500 samples.
            QVector<qint16> pcm(size / 2);
            if (!pcm.isEmpty()) // an empty vector has no buffer to copy into
                qFromLittleEndian<qint16>(wav.constData() + bodyAt, pcm.size(), pcm.data());
            return {*rate == quint32(kSampleRate) ? pcm : QZ_PcmResampler::resample(pcm, int(*rate), kSampleRate), QString()};
        }
        if (declared > quint64(available))
            break; // a chunk claiming more than the file holds ends the walk
        // A chunk of 5 bytes is followed by one filler byte, so the next header starts 6 bytes
        // after this body's start.
        at = bodyAt + declared + (declared & 1); // chunks are padded to an even size
    }
    return failure("no data chunk");
}

QByteArray QZ_WavFormat::write(const QVector<qint16> &pcm)
{
    // Two bytes a sample: 8000 samples, one second, take 16000 bytes after the header.
    const quint32 dataSize = quint32(pcm.size() * 2);
    QByteArray wav = QZ_WavHeader::make(kSampleRate, dataSize);
    const qsizetype header = wav.size();
    wav.resize(header + dataSize);
    if (!pcm.isEmpty())
        qToLittleEndian<qint16>(pcm.constData(), pcm.size(), wav.data() + header);
    return wav;
}
