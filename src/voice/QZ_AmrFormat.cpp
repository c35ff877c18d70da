/*
 * Converts between 16-bit samples and AMR bytes. The frame type in a header byte picks the size
 * from one table, and both frameCount() and decode() walk the bytes by that size, so they stop at
 * the same place. decode() counts first, which bounds its memory before any codec is created.
 */
#include "QZ_AmrFormat.h"

#include "QZ_OnDemandAmrCodec.h"

#include <array>
#include <cstring>

namespace {
// Speech modes 0-7 (bit rate / 400 rounded, plus the header byte), SID, the three unused speech
// types of other codecs, three reserved types and NO_DATA.
constexpr std::array<qsizetype, 16> kFrameSizes{13, 14, 16, 18, 20, 21, 27, 32, 6, 7, 6, 6, 1, 1, 1, 1};
constexpr int kSid = 8;
constexpr int kNoData = 15;
// The decoder reads a whole frame of the largest mode whatever the header says.
constexpr qsizetype kDecoderInputSize = QZ_AmrCodec::kMaxFrameBytes;

int frameType(quint8 header)
{
    // A header of 0x3C gives 0x3C >> 3 = 7, the largest speech mode, so 32 bytes. The mask keeps
    // the result within 0 to 15, so it can index the table for any byte.
    return (header >> 3) & 0x0f;
}
} // namespace

qsizetype QZ_AmrFormat::frameSize(quint8 header)
{
    return kFrameSizes[frameType(header)];
}

QByteArray QZ_AmrFormat::encode(const QVector<qint16> &pcm)
{
    QByteArray amr(kMagic, kMagicSize);
    const qsizetype frames = pcm.size() / kFrameSamples;
    if (frames == 0)
        return amr;
    const std::unique_ptr<QZ_AmrCodec> codec = QZ_OnDemandAmrCodec::create();
    if (!codec)
        return amr;
    amr.reserve(kMagicSize + frames * kMR122FrameSize);
    unsigned char out[QZ_AmrCodec::kMaxFrameBytes];
    for (qsizetype frame = 0; frame < frames; ++frame) {
        const int written = codec->encodeFrame(pcm.constData() + frame * kFrameSamples, out);
        // A frame the encoder gives no bytes for is left out, so the result can hold fewer frames
        // than were counted.
        if (written > 0)
            amr.append(reinterpret_cast<const char *>(out), written);
    }
    return amr;
}

qsizetype QZ_AmrFormat::frameCount(const QByteArray &amr)
{
    if (!amr.startsWith(QByteArray::fromRawData(kMagic, kMagicSize)))
        return -1;
    qsizetype frames = 0;
    qsizetype at = kMagicSize;
    while (at < amr.size()) {
        const qsizetype size = frameSize(quint8(amr.at(at)));
        if (amr.size() - at < size)
            break; // a cut last frame
        ++frames;
        // No size in the table is below 1, so the walk moves on with each frame and ends.
        at += size;
    }
    return frames;
}

std::optional<QVector<qint16>> QZ_AmrFormat::decode(const QByteArray &amr)
{
    const qsizetype frames = frameCount(amr);
    if (frames < 0 || frames > kMaxFrames)
        return std::nullopt;
    // One codec serves the whole voice, because AMR decoding of a frame depends on the frames
    // before it.
    const std::unique_ptr<QZ_AmrCodec> codec = QZ_OnDemandAmrCodec::create();
    if (!codec)
        return std::nullopt;
    QVector<qint16> pcm;
    pcm.reserve(frames * kFrameSamples);
    qsizetype at = kMagicSize;
    while (at < amr.size()) {
        const quint8 header = quint8(amr.at(at));
        const qsizetype size = frameSize(header);
        if (amr.size() - at < size)
            break; // a cut last frame
        const qsizetype first = pcm.size();
        pcm.resize(first + kFrameSamples);
        const int type = frameType(header);
        // Types 9 to 14 become 160 zero samples, which keeps the timing; SID and NO_DATA still go
        // to the decoder.
        if (type > kSid && type < kNoData) {
            std::fill(pcm.begin() + first, pcm.end(), 0); // no speech this codec can give
        } else {
            // Zeros fill what a shorter frame leaves, so the decoder reads no stray bytes.
            unsigned char frame[kDecoderInputSize] = {};
            std::memcpy(frame, amr.constData() + at, size);
            codec->decodeFrame(frame, pcm.data() + first);
        }
        at += size;
    }
    return pcm;
}
