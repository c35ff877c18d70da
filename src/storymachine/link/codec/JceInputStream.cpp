/*
 * Decodes a stream of tagged fields from a byte buffer, moving one cursor forward. Each field
 * starts with a head holding its type and tag; peakHead stores both without moving, readHead also
 * steps past it, and the payload readers then rely on the stored type. Optional reads look only at
 * the next field and leave the cursor alone when the tag differs, so fields must be asked for in
 * the order they were written. Malformed or cut-off input throws WupSerializableException.
 */
#include "JceInputStream.h"

#include "JceObject.h"
#include "WupSerializableException.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {
// Marked noreturn so that a function or branch may end in a failure without producing a value.
[[noreturn]] void fail(const QString &why) { throw WupSerializableException(why); }
} // namespace

// The pointer is kept and the bytes are not copied, so the buffer must outlive the stream. A null
// buffer or a negative length makes an empty stream.
JceInputStream::JceInputStream(const char *buffer, qint64 length) : m_bytes(buffer)
{
    // Beyond what a stream can hold there is nothing to read.
    m_streamSize = (length < 0 || length > std::numeric_limits<qint32>::max() || !buffer) ? 0 : qint32(length);
}

void JceInputStream::need(qint64 n, const char *what) const
{
    // Comparing with the bytes left, instead of adding n to the cursor, cannot overflow. The test
    // for negatives matters because text lengths are read as signed 32-bit numbers.
    if (n < 0 || n > bytesLeft())
        fail(QStringLiteral("%1 needs %2 bytes, %3 left at %4").arg(QLatin1String(what)).arg(n).arg(bytesLeft()).arg(m_cursor));
}

void JceInputStream::skip(qint64 n, const char *what)
{
    need(n, what);
    // The narrowing loses nothing: need has just bounded n by the bytes left, which fit a qint32.
    m_cursor += qint32(n);
}

// The low four bits are the type and the high four the tag; a high half of 15 means the tag is in
// the next byte. So 21 is type 1 with tag 2, and F1 14 is type 1 with tag 20. On false the stored
// head must not be used, since a cut two-byte head has already replaced the type but not the tag.
bool JceInputStream::peakHead()
{
    if (m_cursor >= m_streamSize)
        return false;
    const quint8 first = quint8(m_bytes[m_cursor]);
    m_headType = first & 0x0F;
    if (first >= 0xF0) {
        if (bytesLeft() < 2)
            return false;
        m_headTag = quint8(m_bytes[m_cursor + 1]);
    } else {
        m_headTag = first >> 4;
    }
    return true;
}

bool JceInputStream::readHead()
{
    if (!peakHead())
        fail(QStringLiteral("a head is cut off at %1").arg(m_cursor));
    // The same F0 test as in peakHead, so the step matches the head just decoded.
    m_cursor += quint8(m_bytes[m_cursor]) >= 0xF0 ? 2 : 1;
    return true;
}

template <typename T>
static T bigEndianAt(const char *at)
{
    T value;
    // Copied because a field can start at any address, aligned or not. The caller must have
    // checked the size with need.
    std::memcpy(&value, at, sizeof value);
    return qFromBigEndian(value);
}

// Like the other readers without a tag, this takes only the payload and expects readHead to have
// stored its type just before.
qint8 JceInputStream::readInt1()
{
    if (m_headType != JCE_TYPE_INT1)
        fail(QStringLiteral("a 1-byte integer under head type %1").arg(m_headType));
    need(1, "a 1-byte integer");
    return qint8(m_bytes[m_cursor++]);
}

qint16 JceInputStream::readInt2()
{
    if (m_headType != JCE_TYPE_INT2)
        fail(QStringLiteral("a 2-byte integer under head type %1").arg(m_headType));
    need(2, "a 2-byte integer");
    const qint16 v = bigEndianAt<qint16>(m_bytes + m_cursor);
    m_cursor += 2;
    return v;
}

qint32 JceInputStream::readInt4()
{
    if (m_headType != JCE_TYPE_INT4)
        fail(QStringLiteral("a 4-byte integer under head type %1").arg(m_headType));
    need(4, "a 4-byte integer");
    const qint32 v = bigEndianAt<qint32>(m_bytes + m_cursor);
    m_cursor += 4;
    return v;
}

qint64 JceInputStream::readInt8()
{
    if (m_headType != JCE_TYPE_INT8)
        fail(QStringLiteral("an 8-byte integer under head type %1").arg(m_headType));
    need(8, "an 8-byte integer");
    const qint64 v = bigEndianAt<qint64>(m_bytes + m_cursor);
    m_cursor += 8;
    return v;
}

float JceInputStream::readFloat()
{
    if (m_headType != JCE_TYPE_FLOAT)
        fail(QStringLiteral("a float under head type %1").arg(m_headType));
    need(4, "a float");
    // The byte order is turned while the value is still an integer; only the finished bit pattern
    // is copied into the float.
    const quint32 bits = bigEndianAt<quint32>(m_bytes + m_cursor);
    m_cursor += 4;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

double JceInputStream::readDouble()
{
    if (m_headType != JCE_TYPE_DOUBLE)
        fail(QStringLiteral("a double under head type %1").arg(m_headType));
    need(8, "a double");
    const quint64 bits = bigEndianAt<quint64>(m_bytes + m_cursor);
    m_cursor += 8;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// Reads four bare bytes with no head before them. The result may be negative, and judging it is
// left to the caller.
qint32 JceInputStream::readPrefixInt4()
{
    need(4, "a length prefix");
    const qint32 v = bigEndianAt<qint32>(m_bytes + m_cursor);
    m_cursor += 4;
    return v;
}

qint64 JceInputStream::readIntegerPayload(int tag)
{
    // An integer field may come in any width, whatever its range: the byte FF under the 1-byte
    // type widens to -1. The zero type has no payload at all.
    switch (m_headType) {
    case JCE_TYPE_ZERO: return 0;
    case JCE_TYPE_INT1: return readInt1();
    case JCE_TYPE_INT2: return readInt2();
    case JCE_TYPE_INT4: return readInt4();
    case JCE_TYPE_INT8: return readInt8();
    default: fail(QStringLiteral("tag %1 holds type %2, not an integer").arg(tag).arg(m_headType));
    }
}

qint64 JceInputStream::readInt(int tag)
{
    readHead();
    if (m_headTag != tag)
        fail(QStringLiteral("wanted tag %1, found %2").arg(tag).arg(m_headTag));
    return readIntegerPayload(tag);
}

float JceInputStream::readFloat(int tag)
{
    readHead();
    if (m_headTag != tag)
        fail(QStringLiteral("wanted tag %1, found %2").arg(tag).arg(m_headTag));
    return readFloat();
}

double JceInputStream::readDouble(int tag)
{
    readHead();
    if (m_headTag != tag)
        fail(QStringLiteral("wanted tag %1, found %2").arg(tag).arg(m_headTag));
    return readDouble();
}

bool JceInputStream::fieldAhead(int tag, bool required)
{
    // A record's end also has a head with a tag, so without the type test an end tagged 0 would
    // pass for field 0. The cursor does not move, and the caller reads the head again with
    // readHead.
    if (peakHead() && m_headTag == tag && m_headType != JCE_TYPE_STRUCT_E)
        return true;
    if (required)
        fail(QStringLiteral("required field %1 is not the next one (at %2)").arg(tag).arg(m_cursor));
    return false;
}

void JceInputStream::readHeadOfType(int type, const char *what)
{
    readHead();
    if (m_headType != type)
        fail(QStringLiteral("tag %1 holds type %2, not %3").arg(m_headTag).arg(m_headType).arg(QLatin1String(what)));
}

qint64 JceInputStream::readCount(qint64 bytesPerElement)
{
    // The count is itself an integer field with tag 0.
    const qint64 count = readInt(0);
    if (count < 0)
        fail(QStringLiteral("a negative count %1").arg(count));
    // Each element takes at least bytesPerElement bytes, so with 10 bytes left and 2 per map entry
    // a count above 5 is false. This stops a damaged count before it drives a loop or an
    // allocation; bytesPerElement must not be 0.
    if (count > bytesLeft() / bytesPerElement)
        fail(QStringLiteral("a count of %1 beyond the %2 bytes left").arg(count).arg(bytesLeft()));
    return count;
}

std::optional<JceNumber> JceInputStream::readNumber(int tag, bool required)
{
    if (!fieldAhead(tag, required))
        return std::nullopt;
    readHead();
    switch (m_headType) {
    case JCE_TYPE_FLOAT: return JceNumber::ofFloat(readFloat());
    case JCE_TYPE_DOUBLE: return JceNumber::ofDouble(readDouble());
    // A zero head lands here too and comes back as the integer 0.
    default: return JceNumber::ofInteger(readIntegerPayload(tag));
    }
}

std::optional<QString> JceInputStream::readString(int tag, bool required)
{
    if (!fieldAhead(tag, required))
        return std::nullopt;
    readHead();
    qint64 length;
    if (m_headType == JCE_TYPE_STRING_SHORT) {
        need(1, "a text length");
        // The short form has one unsigned length byte, so it reaches 255 bytes; longer texts need
        // the four-byte form.
        length = quint8(m_bytes[m_cursor++]);
    } else if (m_headType == JCE_TYPE_STRING_LONG) {
        need(4, "a text length");
        length = bigEndianAt<qint32>(m_bytes + m_cursor);
        m_cursor += 4;
    } else {
        fail(QStringLiteral("tag %1 holds type %2, not text").arg(tag).arg(m_headType));
    }
    // Also catches a negative length from the four-byte form.
    need(length, "a text");
    const QByteArrayView utf8(m_bytes + m_cursor, length);
    m_cursor += qint32(length);
    // Stateless makes a character cut off at the text's end an error instead of something held
    // over for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError()) {
        if (required)
            fail(QStringLiteral("tag %1 holds text that is not UTF-8").arg(tag));
        // The cursor is already behind the text, so an optional field with bad text counts as
        // absent and the next field can still be read.
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> JceInputStream::readData(int tag, bool required)
{
    Q_UNUSED(required) // an absent byte string is never a failure
    if (!fieldAhead(tag, false))
        return std::nullopt;
    // Only absence is tolerated: once the tag matches, a wrong type or a bad length throws. The
    // layout is the outer head, an element head with tag 0 and the 1-byte type, the count, then
    // the raw bytes.
    readHeadOfType(JCE_TYPE_BYTES, "a byte string");
    readHead();
    if (m_headTag != 0 || m_headType != JCE_TYPE_INT1)
        fail(QStringLiteral("a byte string's element head is tag %1 type %2").arg(m_headTag).arg(m_headType));
    const qint64 length = readCount(1);
    // readCount has already held the length against the bytes left, so no further check is needed.
    QByteArray bytes(m_bytes + m_cursor, length);
    m_cursor += qint32(length);
    return bytes;
}

bool JceInputStream::readObject(JceObject &into, int tag, bool required)
{
    if (!fieldAhead(tag, required))
        return false;
    readHeadOfType(JCE_TYPE_STRUCT_S, "a record");
    // Counted before unpack, which may call readObject again for nested records; the limit keeps
    // hostile or damaged nesting from exhausting the call stack.
    if (++m_depth > maxDepth)
        fail(QStringLiteral("records nested deeper than %1").arg(maxDepth));
    into.unpack(*this);
    // unpack may stop before the record's last field. Skipping the rest, with the end head, puts
    // the cursor on whatever follows the record.
    skipToStructEnd();
    --m_depth;
    return true;
}

void JceInputStream::skipToStructEnd()
{
    // Nested records are consumed whole by skipValue, ends included, so the first end met here is
    // this record's own. If it is missing, readHead throws at the end of the stream.
    for (readHead(); m_headType != JCE_TYPE_STRUCT_E; readHead())
        skipValue();
}

void JceInputStream::skipField()
{
    readHead();
    skipValue();
}

// Works on the type of a head already read, and leaves the cursor behind the whole value.
void JceInputStream::skipValue()
{
    switch (m_headType) {
    case JCE_TYPE_INT1: skip(1, "a 1-byte integer"); break;
    case JCE_TYPE_INT2: skip(2, "a 2-byte integer"); break;
    case JCE_TYPE_INT4:
    case JCE_TYPE_FLOAT: skip(4, "a 4-byte value"); break;
    case JCE_TYPE_INT8:
    case JCE_TYPE_DOUBLE: skip(8, "an 8-byte value"); break;
    case JCE_TYPE_STRING_SHORT: {
        need(1, "a text length");
        const qint64 length = quint8(m_bytes[m_cursor++]);
        skip(length, "a text");
        break;
    }
    case JCE_TYPE_STRING_LONG: {
        need(4, "a text length");
        const qint64 length = bigEndianAt<qint32>(m_bytes + m_cursor);
        m_cursor += 4;
        skip(length, "a text");
        break;
    }
    // Containers nest as records do, and count against the same depth.
    case JCE_TYPE_MAP:
    case JCE_TYPE_LIST:
    case JCE_TYPE_STRUCT_S: {
        if (++m_depth > maxDepth)
            fail(QStringLiteral("records nested deeper than %1").arg(maxDepth));
        if (m_headType == JCE_TYPE_STRUCT_S) {
            skipToStructEnd();
        } else {
            // Noted before readCount, which reads a head of its own and overwrites m_headType.
            const bool map = m_headType == JCE_TYPE_MAP;
            // A map counts pairs, and key and value are separate fields of at least one head byte
            // each: a count of 3 means six fields to skip.
            const qint64 entries = map ? 2 * readCount(2) : readCount(1);
            for (qint64 i = 0; i < entries; ++i)
                skipField();
        }
        --m_depth;
        break;
    }
    case JCE_TYPE_STRUCT_E: fail(QStringLiteral("a record's end where a value belongs (at %1)").arg(m_cursor)); break;
    // The head alone is the value, so nothing follows to skip.
    case JCE_TYPE_ZERO: break;
    case JCE_TYPE_BYTES: {
        readHead();
        if (m_headTag != 0 || m_headType != JCE_TYPE_INT1)
            fail(QStringLiteral("a byte string's element head is tag %1 type %2").arg(m_headTag).arg(m_headType));
        // The count is read and bounded first, then that many raw bytes are passed over.
        skip(readCount(1), "a byte string");
        break;
    }
    default: fail(QStringLiteral("unknown type %1 at %2").arg(m_headType).arg(m_cursor));
    }
}
