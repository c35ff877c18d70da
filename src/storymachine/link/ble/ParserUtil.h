#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>

class AccelerationProtocol;
class BaseProtocol;
class ButtonProtocol;
class StringProtocol;
class TouchProtocol;

// The toy's frames read in place: "TTHP", two bytes the receiver ignores, a tag, then the value
// laid out by the tag. Every reader stays inside the bytes it is given: a read past their end
// yields 0, and a message whose value is shorter than its layout is not built.
class ParserUtil {
public:
    static constexpr char kMagic[] = "TTHP";
    static constexpr qint64 kHeaderLength = 6;
    // What a length-prefixed value carries at most: an acceleration sample 9 bytes, a button 4, a
    // touch ten 6-byte sub-entries with a few bytes between, and a value the phone only skips one
    // attribute value of the link (512 bytes).
    static constexpr qint64 kMaxTouchValueLength = 64;
    static constexpr qint64 kMaxSkippedValueLength = 512;
    // The longest frame believed: a skipped value behind a 5-byte length field.
    static constexpr qint64 kMaxFrameLength = 7 + 5 + kMaxSkippedValueLength;

    // The whole frame's length counted from its start (the tag offset minus 6); 0 for a tag whose
    // length is unknown. The tag, and for a length-prefixed tag its length field, must be there.
    static qint64 getDataLen(const QByteArray &bytes, qint64 tagOffset);
    // Whether the frame's length can be computed yet: its tag and any length field have arrived.
    static bool hasLengthFields(const QByteArray &bytes, qint64 tagOffset);
    // Whether the length field claims no more than the tag carries (true for a tag without one).
    // The length field must be there.
    static bool isLengthBelievable(const QByteArray &bytes, qint64 tagOffset);
    static qint64 maxValueLength(int tag);
    // The message of the whole frame at the tag; nothing for a tag without one or a value too short.
    static std::unique_ptr<BaseProtocol> parser(const QByteArray &bytes, qint64 tagOffset);

    // At the length field (tag offset + 1).
    static std::unique_ptr<AccelerationProtocol> getAcceleration(const QByteArray &bytes, qint64 offset);
    static std::unique_ptr<TouchProtocol> getTouch(const QByteArray &bytes, qint64 offset);
    static std::unique_ptr<ButtonProtocol> getButton(const QByteArray &bytes, qint64 offset);
    // At the first of the six MAC bytes (tag offset + 1).
    static std::unique_ptr<StringProtocol> getMac(const QByteArray &bytes, qint64 offset);

    static int getTagType(const QByteArray &bytes, qint64 offset);
    // The length field's size: 5 when its first byte is 0xFF, else 1.
    static int getByteExpandToIntLength(const QByteArray &bytes, qint64 offset);
    static qint64 getByteExpandToIntValue(const QByteArray &bytes, qint64 offset);
    static qint16 getShortValue(const QByteArray &bytes, qint64 offset);
    static qint32 getIntValue(const QByteArray &bytes, qint64 offset);
    static void int2Byte(qint32 value, QByteArray &data, qint64 offset);
    // Readings above 512 are negative ones: 513..1023 become -511..-1.
    static qint16 getAccReal(qint16 reading);
    // One byte below 128, else 0xFF and the length as 32-bit little-endian.
    static QByteArray getTLVLength(qint64 length);

    static bool isLengthPrefixed(int tag);
};
