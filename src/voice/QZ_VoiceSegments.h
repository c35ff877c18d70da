#pragma once

#include "QZ_LuvetraVoiceMode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The segment frames of a chat message as bytes: a payload cut into numbered pieces of at most
// kSegmentSize bytes, each carried as "SAU&<id>&<index>&" and its raw bytes. Nothing here touches
// a socket.
namespace QZ_VoiceSegments {
inline constexpr qint64 kSegmentSize = QZ_LuvetraVoiceMode::kSegmentSize;

struct Segment {
    QString voiceId;
    qint64 index = 0;
    QByteArray bytes;
};

// n / kSegmentSize rounded up; 0 for an empty payload.
qint64 countFor(qint64 size);
// Bytes [index × kSegmentSize, +kSegmentSize) of the payload; none when the index is outside it.
std::optional<QByteArray> cut(const QByteArray &payload, qint64 index);
// "SAU&<id>&<index>&" and the bytes.
QByteArray frame(const QString &voiceId, qint64 index, const QByteArray &bytes);
// The fields before the third "&" (the header is read byte by byte only that far) and the bytes
// after it in one block. None when there are fewer than three "&", the word is not "SAU", or the
// index is not a non-negative decimal number.
std::optional<Segment> parse(const QByteArray &payload);
// A receipt's list of missing indexes "1-3-4": decimal integers 0 ≤ k < segments, no repeats.
// None for anything else, an empty list included.
std::optional<QList<qint64>> parseMissing(const QString &text, qint64 segments);
// A decimal number of digits only (no sign, no spaces) that fits in 64 bits.
std::optional<qint64> decimal(const QString &text);
} // namespace QZ_VoiceSegments
