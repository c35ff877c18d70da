/*
 * Measures the toy's frames and turns each whole one into a typed message. The functions keep no
 * state: a caller passes the bytes and the tag's offset, and the value's readers start one byte
 * further on. hasLengthFields has to hold before isLengthBelievable or getDataLen is asked,
 * because a byte that has not arrived reads as 0. parser repeats that check and wants the whole
 * frame present, but leaves the believable-length test to its caller.
 */
#include "ParserUtil.h"

#include "AccelerationProtocol.h"
#include "ButtonProtocol.h"
#include "StringProtocol.h"
#include "TouchProtocol.h"

namespace {
constexpr int kTouchEntryStart = 11;
constexpr qint64 kTouchEntryLength = 6;
constexpr qint64 kAccelerationValueLength = 9;
constexpr qint64 kButtonValueLength = 4;
constexpr qint64 kMacLength = 6;

// The 0 for an offset outside the bytes cannot be told from a real 0, so callers for whom that
// matters compare lengths first.
quint8 byteAt(const QByteArray &bytes, qint64 offset)
{
    return offset >= 0 && offset < bytes.size() ? quint8(bytes.at(offset)) : 0;
}

// Where a length-prefixed value starts and how long it is; false when it runs past the bytes.
bool valueSpan(const QByteArray &bytes, qint64 lengthOffset, qint64 &start, qint64 &length)
{
    if (lengthOffset < 0 || lengthOffset >= bytes.size())
        return false;
    start = lengthOffset + ParserUtil::getByteExpandToIntLength(bytes, lengthOffset);
    length = ParserUtil::getByteExpandToIntValue(bytes, lengthOffset);
    // A start equal to the size is allowed, for an empty value at the very end. With length byte
    // 04 at offset 7, start is 8 and 12 bytes must be there.
    return start <= bytes.size() && length <= bytes.size() - start;
}
} // namespace

bool ParserUtil::isLengthPrefixed(int tag)
{
    switch (tag) {
    case 129: case 130: case 132: case 136: case 137: case 138: case 142:
        return true;
    default:
        return false;
    }
}

bool ParserUtil::hasLengthFields(const QByteArray &bytes, qint64 tagOffset)
{
    if (tagOffset < 0 || tagOffset >= bytes.size())
        return false;
    // An unknown tag passes here as well; getDataLen then answers 0 for it.
    if (!isLengthPrefixed(getTagType(bytes, tagOffset)))
        return true;
    const qint64 lengthOffset = tagOffset + 1;
    // The first length byte tells the field's size: after FF four more bytes must have arrived,
    // after any other value none.
    return lengthOffset < bytes.size() && lengthOffset + getByteExpandToIntLength(bytes, lengthOffset) <= bytes.size();
}

qint64 ParserUtil::maxValueLength(int tag)
{
    switch (tag) {
    case 130:
        return kAccelerationValueLength;
    case 138:
        return kButtonValueLength;
    case 137:
        return kMaxTouchValueLength;
    default:
        return kMaxSkippedValueLength;
    }
}

bool ParserUtil::isLengthBelievable(const QByteArray &bytes, qint64 tagOffset)
{
    const int tag = getTagType(bytes, tagOffset);
    // Only the upper bound is tested: a button claiming 5 bytes is refused here, one claiming 3 is
    // refused later by getButton.
    return !isLengthPrefixed(tag) || getByteExpandToIntValue(bytes, tagOffset + 1) <= maxValueLength(tag);
}

qint64 ParserUtil::getDataLen(const QByteArray &bytes, qint64 tagOffset)
{
    const int tag = getTagType(bytes, tagOffset);
    // The 7 is the six-byte header plus the tag. A button with length byte 04 makes 7 + 1 + 4 = 12
    // bytes.
    if (isLengthPrefixed(tag))
        return 7 + getByteExpandToIntLength(bytes, tagOffset + 1) + getByteExpandToIntValue(bytes, tagOffset + 1);
    // Fixed layouts, header and tag included: 8 leaves one value byte, 11 leaves four, and 13
    // leaves the six MAC bytes.
    switch (tag) {
    case 131: case 139: case 141: case 144: case 145:
        return 8;
    case 133: case 134: case 135: case 140:
        return 11;
    case 148:
        return 13;
    default:
        return 0;
    }
}

std::unique_ptr<BaseProtocol> ParserUtil::parser(const QByteArray &bytes, qint64 tagOffset)
{
    const int tag = getTagType(bytes, tagOffset);
    const qint64 frameLength = hasLengthFields(bytes, tagOffset) ? getDataLen(bytes, tagOffset) : 0;
    // The frame starts six bytes before the tag, so a 12-byte frame with its tag at offset 6 needs
    // at least 12 bytes in all.
    if (frameLength == 0 || tagOffset - kHeaderLength + frameLength > bytes.size())
        return nullptr;
    std::unique_ptr<BaseProtocol> message;
    switch (tag) {
    case 130:
        message = getAcceleration(bytes, tagOffset + 1);
        break;
    case 137:
        message = getTouch(bytes, tagOffset + 1);
        break;
    case 138:
        message = getButton(bytes, tagOffset + 1);
        break;
    case 148:
        message = getMac(bytes, tagOffset + 1);
        break;
    case 131: case 139: case 141: case 142: case 144: case 145:
        return std::make_unique<BaseProtocol>(qint16(tag), qint32(byteAt(bytes, tagOffset + 1)));
    default:
        return nullptr;
    }
    // The readers leave type at 0, so the tag is set here for all of them; a reader's null result
    // goes back to the caller as it is.
    if (message)
        message->type = qint16(tag);
    return message;
}

std::unique_ptr<AccelerationProtocol> ParserUtil::getAcceleration(const QByteArray &bytes, qint64 offset)
{
    qint64 start = 0;
    qint64 length = 0;
    if (!valueSpan(bytes, offset, start, length) || length < kAccelerationValueLength)
        return nullptr;
    auto sample = std::make_unique<AccelerationProtocol>();
    // The value is three groups of three bytes. The first byte of each group is passed over and
    // the other two hold the axis, low byte first, which gives the offsets 1, 4 and 7.
    sample->x = getAccReal(getShortValue(bytes, start + 1));
    sample->y = getAccReal(getShortValue(bytes, start + 4));
    sample->z = getAccReal(getShortValue(bytes, start + 7));
    // A sample with all three axes at 0 counts as no reading and gives no message.
    if (sample->x == 0 && sample->y == 0 && sample->z == 0)
        return nullptr;
    return sample;
}

std::unique_ptr<TouchProtocol> ParserUtil::getTouch(const QByteArray &bytes, qint64 offset)
{
    qint64 start = 0;
    qint64 length = 0;
    if (!valueSpan(bytes, offset, start, length))
        return nullptr;
    auto touch = std::make_unique<TouchProtocol>();
    const qint64 end = start + length;
    // Bytes other than 11 between entries are stepped over one at a time, while an 11 claims six
    // bytes. Each whole entry overwrites the one before, so the message names the last one; an
    // empty value still gives a message, with 0 and 0.
    for (qint64 at = start; at < end;) {
        if (byteAt(bytes, at) != kTouchEntryStart) {
            ++at;
            continue;
        }
        if (at + kTouchEntryLength <= end) {
            touch->id = byteAt(bytes, at + 3);
            touch->touchType = byteAt(bytes, at + 5);
        }
        at += kTouchEntryLength; // an entry cut short by the value's end is not read
    }
    return touch;
}

std::unique_ptr<ButtonProtocol> ParserUtil::getButton(const QByteArray &bytes, qint64 offset)
{
    qint64 start = 0;
    qint64 length = 0;
    if (!valueSpan(bytes, offset, start, length) || length < kButtonValueLength)
        return nullptr;
    auto button = std::make_unique<ButtonProtocol>();
    // Bytes 0 and 2 of the value are not looked at.
    button->id = byteAt(bytes, start + 1);
    button->eventType = byteAt(bytes, start + 3);
    return button;
}

std::unique_ptr<StringProtocol> ParserUtil::getMac(const QByteArray &bytes, qint64 offset)
{
    // This value has no length field, so its six bytes are checked directly. They become
    // lower-case hex pairs joined by colons.
    if (offset < 0 || offset + kMacLength > bytes.size())
        return nullptr;
    auto mac = std::make_unique<StringProtocol>();
    mac->str = QString::fromLatin1(bytes.mid(offset, kMacLength).toHex(':'));
    return mac;
}

int ParserUtil::getTagType(const QByteArray &bytes, qint64 offset)
{
    return byteAt(bytes, offset);
}

int ParserUtil::getByteExpandToIntLength(const QByteArray &bytes, qint64 offset)
{
    return byteAt(bytes, offset) == 0xFF ? 5 : 1;
}

qint64 ParserUtil::getByteExpandToIntValue(const QByteArray &bytes, qint64 offset)
{
    const quint8 first = byteAt(bytes, offset);
    if (first != 0xFF)
        return first;
    // FF 2C 01 00 00 gives 300. Going through quint32 keeps a length with the top bit set
    // positive, so the callers' upper bounds refuse it instead of meeting a negative number.
    return qint64(quint32(getIntValue(bytes, offset + 1)));
}

qint16 ParserUtil::getShortValue(const QByteArray &bytes, qint64 offset)
{
    return qint16(quint16(byteAt(bytes, offset)) | quint16(byteAt(bytes, offset + 1)) << 8);
}

qint32 ParserUtil::getIntValue(const QByteArray &bytes, qint64 offset)
{
    return qint32(quint32(byteAt(bytes, offset)) | quint32(byteAt(bytes, offset + 1)) << 8
                  | quint32(byteAt(bytes, offset + 2)) << 16 | quint32(byteAt(bytes, offset + 3)) << 24);
}

void ParserUtil::int2Byte(qint32 value, QByteArray &data, qint64 offset)
{
    // The array is never grown: without room for all four bytes nothing is written.
    if (offset < 0 || offset + 4 > data.size())
        return;
    const quint32 bits = quint32(value);
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((bits >> (8 * i)) & 0xFF);
}

qint16 ParserUtil::getAccReal(qint16 reading)
{
    // 512 itself stays positive, and readings already negative pass unchanged.
    return reading > 512 ? qint16(reading - 1024) : reading;
}

QByteArray ParserUtil::getTLVLength(qint64 length)
{
    // 127 becomes the single byte 7F, 128 becomes FF 80 00 00 00.
    if (length >= 0 && length < 128)
        return QByteArray(1, char(length));
    QByteArray field(5, '\0');
    field[0] = char(0xFF);
    int2Byte(qint32(quint32(length)), field, 1);
    return field;
}
