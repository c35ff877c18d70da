#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

// One MPEG audio Layer III frame header: what the player needs to cut the stream into packets and to
// estimate its bit rate.
struct Mp3FrameHeader {
    int bitRate = 0; // bit/s
    int sampleRate = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    int frameSize = 0; // bytes, header included
    // The largest frame this stream's version can hold at its sample rate (320 or 160 kbit/s, padded).
    int maxFrameSize = 0;

    bool hasCrc = false;

    double frameDuration() const { return double(samplesPerFrame) / sampleRate; }
    // Where a Xing or Info tag would start in the frame: after the header, its CRC and the side
    // information.
    int tagOffset() const;

    // The header in the four bytes at data; none when they are no Layer III header (free format,
    // reserved rates and versions included).
    static std::optional<Mp3FrameHeader> parse(const uint8_t *data);
};

// One packet of the stream: where it starts (counted from the stream's first byte) and its bytes.
struct Mp3Packet {
    qint64 offset = 0;
    QByteArray bytes;
};

// The MP3 stream's packets as its bytes arrive, in pieces of any size: an ID3v2 tag at its start is
// skipped, and so is a first frame that holds an encoder's Xing or LAME Info tag (no audio: a
// decoder makes no samples of it), a frame counts once the next one confirms it (or the data ends), junk between frames is
// stepped over. Bytes in, packets out; it never holds more than one frame and a header of undecided
// bytes. Bytes that hold no frame within a search window, or none at all, make it give up for good.
class Mp3FrameReader {
public:
    static constexpr qint64 kSearchWindow = 64 * 1024;

    // Bytes that follow those already appended.
    QList<Mp3Packet> append(const QByteArray &bytes);
    // The bytes are complete: the last frame counts without a next one to confirm it.
    QList<Mp3Packet> finish();
    // The next bytes come from this stream offset (a seek): what is held is dropped, the format kept.
    void restartAt(qint64 streamOffset);

    // The first audio frame's header once one was confirmed.
    const std::optional<Mp3FrameHeader> &format() const { return mFormat; }
    // Where the first audio frame starts; -1 before one was found.
    qint64 dataOffset() const { return mDataOffset; }
    bool hasGivenUp() const { return mGivenUp; }

private:
    QList<Mp3Packet> scan(bool atEnd);
    bool consistentWithFormat(const Mp3FrameHeader &header) const;
    static bool isTagFrame(const uint8_t *frame, const Mp3FrameHeader &header);

    QByteArray mHeld;       // undecided bytes, starting at stream offset mHeldOffset
    qint64 mHeldOffset = 0;
    qint64 mId3Remaining = -1; // bytes of an ID3v2 tag still to skip; -1 before the start was seen
    qint64 mSearched = 0;      // bytes stepped over since the last frame
    bool mLocked = false;      // the previous frame was confirmed, so the next needs no confirmation
    std::optional<Mp3FrameHeader> mFormat;
    qint64 mDataOffset = -1;
    bool mGivenUp = false;
};
