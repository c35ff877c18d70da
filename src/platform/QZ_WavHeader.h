#pragma once

#include <QByteArray>
#include <QtEndian>

#include <algorithm>

// The header of the WAV files the application writes: mono 16-bit linear PCM, a format block of
// 20 bytes, 48 bytes in all. Inline so that the sound library, which links no floor, writes the
// same header as the voice conversion.
namespace QZ_WavHeader {
inline constexpr qsizetype kSize = 48;

inline QByteArray make(quint32 sampleRate, quint32 dataBytes)
{
    QByteArray header(kSize, Qt::Uninitialized);
    char *at = header.data();
    const auto put = [&at](const char *text) { at = std::copy_n(text, 4, at); };
    const auto put16 = [&at](quint16 value) { qToLittleEndian(value, at); at += 2; };
    const auto put32 = [&at](quint32 value) { qToLittleEndian(value, at); at += 4; };
    put("RIFF");
    put32(quint32(kSize) - 8 + dataBytes);
    put("WAVE");
    put("fmt ");
    put32(20);
    put16(1); // linear PCM
    put16(1); // mono
    put32(sampleRate);
    put32(sampleRate * 2);
    put16(2);
    put16(16);
    put32(0); // no extension, and two bytes of padding
    put("data");
    put32(dataBytes);
    return header;
}
} // namespace QZ_WavHeader
