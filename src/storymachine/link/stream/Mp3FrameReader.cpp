/*
 * Cuts an MP3 byte stream into frames, whatever the size of the pieces it arrives in. append() and
 * finish() let scan() walk the held bytes: it skips a leading ID3v2 tag, tests positions for a
 * frame header and returns the accepted frames with their stream offsets. Bytes that cannot be
 * decided yet stay held for the next call. restartAt() moves the reader to another offset for a
 * seek and keeps the format found earlier.
 */
#include "Mp3FrameReader.h"

namespace {
// Bit rates in kbit/s by index 1..14: MPEG-1 Layer III, then MPEG-2 and 2.5 Layer III.
constexpr int kBitRatesV1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kBitRatesV2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kSampleRatesV1[3] = {44100, 48000, 32000};

constexpr qsizetype kHeaderSize = 4;
constexpr qsizetype kId3HeaderSize = 10;
} // namespace

// The caller provides four readable bytes; the sync pattern is their first eleven bits.
std::optional<Mp3FrameHeader> Mp3FrameHeader::parse(const uint8_t *data)
{
    if (data[0] != 0xFF || (data[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (data[1] >> 3) & 0x3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (data[1] >> 1) & 0x3;   // 1: Layer III
    const int bitRateIndex = data[2] >> 4;
    const int sampleRateIndex = (data[2] >> 2) & 0x3;
    // Refusing these values here also keeps the table lookups below within bounds.
    if (version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15 || sampleRateIndex == 3)
        return std::nullopt;
    const bool mpeg1 = version == 3;
    Mp3FrameHeader header;
    header.bitRate = (mpeg1 ? kBitRatesV1 : kBitRatesV2)[bitRateIndex] * 1000;
    // Index 0 gives 44100 for MPEG-1, 22050 for MPEG-2 and 11025 for MPEG-2.5.
    header.sampleRate = kSampleRatesV1[sampleRateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    header.channels = (data[3] >> 6) == 3 ? 1 : 2;
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    const int slotFactor = mpeg1 ? 144 : 72;
    const int padding = (data[2] >> 1) & 0x1;
    header.hasCrc = !(data[1] & 0x1);
    // At 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 truncates to 417 bytes, or 418 with
    // padding.
    header.frameSize = slotFactor * header.bitRate / header.sampleRate + padding;
    header.maxFrameSize = slotFactor * (mpeg1 ? 320000 : 160000) / header.sampleRate + 1;
    return header;
}

int Mp3FrameHeader::tagOffset() const
{
    const bool mpeg1 = samplesPerFrame == 1152;
    const int sideInfo = mpeg1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    return int(kHeaderSize) + (hasCrc ? 2 : 0) + sideInfo;
}

bool Mp3FrameReader::isTagFrame(const uint8_t *frame, const Mp3FrameHeader &header)
{
    const int at = header.tagOffset();
    // Only the frame's own bytes are known to be held, so a tag that would reach past them is not
    // read.
    if (at + 4 > header.frameSize)
        return false;
    const QByteArray tag(reinterpret_cast<const char *>(frame + at), 4);
    return tag == "Xing" || tag == "Info";
}

bool Mp3FrameReader::consistentWithFormat(const Mp3FrameHeader &header) const
{
    // Bit rate and channel count may change from frame to frame; these two values may not.
    return !mFormat || (header.sampleRate == mFormat->sampleRate && header.samplesPerFrame == mFormat->samplesPerFrame);
}

QList<Mp3Packet> Mp3FrameReader::append(const QByteArray &bytes)
{
    if (mGivenUp)
        return {};
    mHeld += bytes;
    return scan(false);
}

QList<Mp3Packet> Mp3FrameReader::finish()
{
    if (mGivenUp)
        return {};
    QList<Mp3Packet> packets = scan(true);
    mGivenUp = mGivenUp || !mFormat;
    return packets;
}

void Mp3FrameReader::restartAt(qint64 streamOffset)
{
    mHeld.clear();
    mHeldOffset = streamOffset;
    // An ID3v2 tag is looked for at offset 0 alone, so -1 makes scan() check there again.
    mId3Remaining = streamOffset == 0 ? -1 : 0;
    mSearched = 0;
    mLocked = false;
    mGivenUp = false;
}

QList<Mp3Packet> Mp3FrameReader::scan(bool atEnd)
{
    QList<Mp3Packet> packets;
    qsizetype at = 0;
    const auto *data = reinterpret_cast<const uint8_t *>(mHeld.constData());
    const qsizetype held = mHeld.size();

    // A tag before the first frame: "ID3", version, flags, then a 28-bit size in four 7-bit bytes.
    if (mId3Remaining < 0 && mHeldOffset == 0) {
        if (held < kId3HeaderSize && !atEnd)
            return packets;
        mId3Remaining = 0;
        if (held >= kId3HeaderSize && mHeld.startsWith("ID3") && !((data[6] | data[7] | data[8] | data[9]) & 0x80)) {
            // Size bytes 0, 0, 2, 1 give 257, so 267 bytes are skipped with the header and 277
            // with a footer.
            const qint64 size = qint64(data[6]) << 21 | qint64(data[7]) << 14 | qint64(data[8]) << 7 | data[9];
            const bool footer = data[5] & 0x10;
            mId3Remaining = kId3HeaderSize + size + (footer ? kId3HeaderSize : 0);
        }
    }
    if (mId3Remaining > 0) {
        // A tag longer than the held bytes is skipped over several calls; the rest stays in
        // mId3Remaining.
        const qsizetype skipped = qsizetype(qMin<qint64>(mId3Remaining, held));
        mId3Remaining -= skipped;
        at = skipped;
    }

    while (mId3Remaining <= 0 && held - at >= kHeaderSize) {
        const std::optional<Mp3FrameHeader> header = Mp3FrameHeader::parse(data + at);
        bool isFrame = header && consistentWithFormat(*header);
        if (isFrame && held - at < header->frameSize)
            break; // the rest of the frame is still to come
        if (isFrame && !mLocked) {
            // A first frame, or one after junk, counts when a like header follows it.
            const qsizetype next = at + header->frameSize;
            if (held - next < kHeaderSize && !atEnd)
                break;
            if (held - next >= kHeaderSize) {
                const std::optional<Mp3FrameHeader> following = Mp3FrameHeader::parse(data + next);
                isFrame = following && following->sampleRate == header->sampleRate
                          && following->samplesPerFrame == header->samplesPerFrame;
            }
        }
        if (!isFrame) {
            // After junk a sync pattern may be chance, so the next candidate needs a confirming
            // header again.
            mLocked = false;
            ++at;
            // The count runs on across calls and starts again at each accepted frame.
            if (++mSearched > kSearchWindow) {
                mGivenUp = true;
                break;
            }
            continue;
        }
        // The encoder's tag frame comes before the audio, also when a seek starts over from there.
        if ((!mFormat || mHeldOffset + at < mDataOffset) && isTagFrame(data + at, *header)) {
            at += header->frameSize;
            mLocked = true;
            mSearched = 0;
            continue;
        }
        if (!mFormat) {
            mFormat = header;
            mDataOffset = mHeldOffset + at;
        }
        // The offset is taken before at moves on, and the packet keeps its own bytes when mHeld is
        // cut below.
        packets.append({mHeldOffset + at, mHeld.mid(at, header->frameSize)});
        at += header->frameSize;
        mLocked = true;
        mSearched = 0;
    }
    if (atEnd)
        at = held; // a tail shorter than a frame is no frame
    // Both move by the same count, so mHeldOffset + at remains a true stream offset.
    mHeld.remove(0, at);
    mHeldOffset += at;
    return packets;
}
