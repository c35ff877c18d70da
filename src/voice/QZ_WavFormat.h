#pragma once

#include "QZ_WavHeader.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// The WAV side of voice messages as bytes: the samples a recording holds, and the file the phone
// plays. Nothing here touches a file.
namespace QZ_WavFormat {
inline constexpr int kSampleRate = 8000;
inline constexpr qsizetype kHeaderSize = QZ_WavHeader::kSize;

struct Samples {
    QVector<qint16> pcm; // mono, 8000 Hz
    QString error;       // why the bytes gave no samples; empty on success
};

// The samples of a RIFF/WAVE file: 16-bit linear PCM, one channel, at any rate (another rate is
// resampled to 8000 Hz). The chunk walk stays inside the bytes and trusts no size field; stereo,
// compressed or 8/24/32-bit input, and a file without "fmt " or "data", give an error.
Samples read(const QByteArray &wav);
// The 48-byte header (format block of 20) and the samples: what the phone plays.
QByteArray write(const QVector<qint16> &pcm);
} // namespace QZ_WavFormat
