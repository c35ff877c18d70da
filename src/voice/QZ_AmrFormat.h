#pragma once

#include <QByteArray>
#include <QVector>

#include <optional>

// The AMR-NB side of voice messages as bytes, through opencore-amrnb in the AMR codec library
// loaded on first use: single-channel storage format ("#!AMR\n" and the frames back to back).
// Nothing here touches a file.
namespace QZ_AmrFormat {
inline constexpr char kMagic[] = "#!AMR\n";
inline constexpr qsizetype kMagicSize = 6;
inline constexpr int kFrameSamples = 160; // 20 ms at 8000 Hz
inline constexpr qsizetype kMR122FrameSize = 32;
// The longest voice taken: the longest a voice message may announce is 12 s, and 60 s leaves a
// five-fold margin: 3,000 frames, 480,000 samples, 960,000 bytes of PCM (a 960,048-byte WAV).
// Frames of one byte decode to 320 times their size, so the limit is on frames, not bytes.
inline constexpr int kMaxVoiceSeconds = 60;
inline constexpr qsizetype kMaxFrames = qsizetype(kMaxVoiceSeconds) * 50;

// The bytes of a frame, header byte included, by the frame type in bits 3 to 6 of that byte.
qsizetype frameSize(quint8 header);
// MR122 frames of every whole 160 samples (a partial last block is dropped), after the magic.
// Only the magic when there is not one whole frame or no codec library.
QByteArray encode(const QVector<qint16> &pcm);
// The frames decode() would give, counted without decoding; -1 when the bytes do not start with
// the magic.
qsizetype frameCount(const QByteArray &amr);
// 160 samples a frame, frame after frame as each header byte sizes it; a cut last frame is
// dropped. None when the bytes do not start with the magic, hold more than kMaxFrames frames, or
// there is no codec library.
std::optional<QVector<qint16>> decode(const QByteArray &amr);
} // namespace QZ_AmrFormat
