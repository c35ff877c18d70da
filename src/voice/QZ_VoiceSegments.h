#pragma once

#include "QZ_LuvetraVoiceMode.h"

#include <QByteArray>
#include <QByteArrayView>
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
// Bytes [index × kSegmentSize, +kSegmentSize) of the payload, viewed in place (valid while the
// payload lives); none when the index is outside it.
std::optional<QByteArrayView> cut(QByteArrayView payload, qint64 index);
// "SAU&<id>&<index>&" and the bytes, copied once.
QByteArray frame(const QString &voiceId, qint64 index, QByteArrayView bytes);
// The fields before the third "&" (the header is searched only that far) and the bytes after it
// in one block. None when there are fewer than three "&", the word is not "SAU", or the index is
// not a non-negative decimal number. A payload handed over by move is not copied.
std::optional<Segment> parse(QByteArray payload);
// A receipt's list of missing indexes "1-3-4": decimal integers 0 ≤ k < segments, no repeats.
// None for anything else, an empty list included.
std::optional<QList<qint64>> parseMissing(const QString &text, qint64 segments);
// A decimal number of digits only (no sign, no spaces) that fits in 64 bits.
std::optional<qint64> decimal(const QString &text);
} // namespace QZ_VoiceSegments
