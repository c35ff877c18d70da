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

// The bytes of a frame, header byte included, by the frame type in bits 3 to 6 of that byte.
qsizetype frameSize(quint8 header);
// MR122 frames of every whole 160 samples (a partial last block is dropped), after the magic.
// Only the magic when there is not one whole frame or no codec library.
QByteArray encode(const QVector<qint16> &pcm);
// 160 samples a frame, frame after frame as each header byte sizes it; a cut last frame is
// dropped. None when the bytes do not start with the magic or there is no codec library.
std::optional<QVector<qint16>> decode(const QByteArray &amr);
} // namespace QZ_AmrFormat
