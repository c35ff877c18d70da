#pragma once

#include <QByteArray>
#include <QtGlobal>

// Every frame, both ways: the magic "QVL", the payload length as an unsigned 32-bit little-endian
// integer, then the payload. A heartbeat is a frame with an empty payload (7 bytes).
namespace QZ_FrameFormat {
inline constexpr char kMagic[] = "QVL";
inline constexpr qsizetype kMagicSize = 3;
inline constexpr qsizetype kHeaderSize = 7;
// No reply of the device server comes near this; a larger length means the stream is corrupt.
inline constexpr quint32 kMaxPayloadSize = 16u * 1024u * 1024u;
} // namespace QZ_FrameFormat
