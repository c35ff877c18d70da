/*
 * Appends JCE fields at a cursor in a growing buffer. Each field is a head, packing tag and type
 * together, followed by a big-endian payload, and all appended bytes pass through put, which makes
 * room first. Nested records are packed into the same buffer between a start and an end head.
 * Failures are thrown as WupSerializableException.
 */
#include "JceOutputStream.h"

#include "JceObject.h"
#include "WupSerializableException.h"

#include <QtEndian>

#include <cstring>
#include <limits>

JceOutputStream::JceOutputStream(qint64 bufferSize)
{
    // At least one byte, because growth works by doubling and zero would stay zero.
    m_streamSize = qint32(qBound(qint64(1), bufferSize, qint64(std::numeric_limits<qint32>::max())));
    m_buffer.resize(m_streamSize);
    m_bytes = m_buffer.data();
}

void JceOutputStream::preventBufferOverflow(qint64 n)
{
    if (m_streamSize <= 0)
        throw WupSerializableException(QStringLiteral("the writer has no buffer"));
    // Counted in 64 bits so that doubling cannot overflow before the limit test. With 4096 bytes,
    // the cursor at 4090 and n = 10, six bytes are free, so capacity becomes 8192.
    qint64 capacity = m_streamSize;
    while (capacity - m_cursor < n) {
        capacity *= 2;
        if (capacity > std::numeric_limits<qint32>::max())
            throw WupSerializableException(QStringLiteral("a stream holds at most 2^31 - 1 bytes"));
    }
    if (capacity == m_streamSize)
        return;
    m_buffer.resize(capacity);
    // Resizing may move the storage, so the raw pointer has to be fetched again.
    m_bytes = m_buffer.data();
    m_streamSize = qint32(capacity);
}

void JceOutputStream::put(const void *bytes, qint64 size)
{
    // Must come before m_bytes is used, since growing can change it. The size test below keeps a
    // null pointer of an empty view away from memcpy.
    preventBufferOverflow(size);
    if (size > 0)
        std::memcpy(m_bytes + m_cursor, bytes, size_t(size));
    m_cursor += qint32(size);
}

void JceOutputStream::writeTag(int tag, int type)
{
    // Tag 3 with type 1 gives the single byte 0x31. A high nibble of 15 announces a second byte
    // holding the tag, so tag 15 itself already needs the long form: tag 20 with type 1 gives 0xF1
    // 0x14. Tags must lie in 0 to 255.
    if (tag < 15) {
        const quint8 head = quint8((type & 0x0F) | tag << 4);
        put(&head, 1);
    } else {
        const quint8 head[2] = {quint8(0xF0 | type), quint8(tag & 0xFF)};
        put(head, 2);
    }
}

void JceOutputStream::writeInt1(qint8 v) { put(&v, 1); }

void JceOutputStream::writeInt2(qint16 v)
{
    const qint16 big = qToBigEndian(v);
    put(&big, 2);
}

void JceOutputStream::writeInt4(qint32 v)
{
    const qint32 big = qToBigEndian(v);
    put(&big, 4);
}

void JceOutputStream::writeInt8(qint64 v)
{
    const qint64 big = qToBigEndian(v);
    put(&big, 8);
}

void JceOutputStream::writeBytes(const char *bytes, qint64 size) { put(bytes, size); }

void JceOutputStream::overwriteInt4At(qint32 at, qint32 value)
{
    // Only bytes already written can be replaced, and the cursor does not move. The sum is made in
    // 64 bits so a large offset cannot wrap.
    if (at < 0 || qint64(at) + 4 > m_cursor)
        throw WupSerializableException(QStringLiteral("no four bytes written at %1").arg(at));
    const qint32 big = qToBigEndian(value);
    std::memcpy(m_bytes + at, &big, 4);
}

void JceOutputStream::writeInt(qint64 value, int tag)
{
    // Picks the narrowest signed form that holds the value; zero is a head alone. 200 exceeds a
    // signed byte and takes two bytes, 0x00 0xC8.
    if (value == 0) {
        writeTag(tag, JCE_TYPE_ZERO);
    } else if (value >= -128 && value <= 127) {
        writeTag(tag, JCE_TYPE_INT1);
        writeInt1(qint8(value));
    } else if (value >= -32768 && value <= 32767) {
        writeTag(tag, JCE_TYPE_INT2);
        writeInt2(qint16(value));
    } else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        writeTag(tag, JCE_TYPE_INT4);
        writeInt4(qint32(value));
    } else {
        writeTag(tag, JCE_TYPE_INT8);
        writeInt8(value);
    }
}

void JceOutputStream::writeFloat(float value, int tag)
{
    writeTag(tag, JCE_TYPE_FLOAT);
    quint32 bits;
    // Copies the bit pattern so that the integer writer puts it in big-endian order: 1.0 becomes
    // 3F 80 00 00.
    std::memcpy(&bits, &value, 4);
    writeInt4(qint32(bits));
}

void JceOutputStream::writeDouble(double value, int tag)
{
    writeTag(tag, JCE_TYPE_DOUBLE);
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    writeInt8(qint64(bits));
}

void JceOutputStream::writeNumber(const JceNumber &value, int tag)
{
    switch (value.kind) {
    case JceNumber::Double: writeDouble(value.real, tag); break;
    case JceNumber::Float: writeFloat(float(value.real), tag); break;
    case JceNumber::Integer: writeInt(value.integer, tag); break;
    }
}

void JceOutputStream::writeString(const QString &value, int tag)
{
    writeUtf8(value.toUtf8(), tag);
}

void JceOutputStream::writeUtf8(QByteArrayView utf8, int tag)
{
    // Counts UTF-8 bytes, not characters. The short form's length byte is unsigned, so it reaches
    // 255; a length of 200 goes out as 0xC8.
    const qint64 length = utf8.size();
    if (length < 256) {
        writeTag(tag, JCE_TYPE_STRING_SHORT);
        writeInt1(qint8(quint8(length)));
    } else {
        if (length > std::numeric_limits<qint32>::max())
            throw WupSerializableException(QStringLiteral("text longer than 2^31 - 1 bytes"));
        writeTag(tag, JCE_TYPE_STRING_LONG);
        writeInt4(qint32(length));
    }
    writeBytes(utf8.data(), length);
}

void JceOutputStream::writeData(const QByteArray &value, int tag)
{
    writeTag(tag, JCE_TYPE_BYTES);
    // An element head with tag 0 comes before the length, which is itself an integer field with
    // tag 0. An empty value therefore ends after a zero head.
    writeTag(0, JCE_TYPE_INT1);
    writeInt(value.size(), 0);
    writeBytes(value.constData(), value.size());
}

void JceOutputStream::writeObject(const JceObject &value, int tag)
{
    // The record's fields go straight into this buffer: the same bytes as encoding it apart and
    // copying them in, without the copy.
    writeTag(tag, JCE_TYPE_STRUCT_S);
    value.pack(*this);
    // Closes the record, whose own tags are independent of the outer one. If pack throws, this
    // head is not written and the buffer holds half a record.
    writeTag(0, JCE_TYPE_STRUCT_E);
}
