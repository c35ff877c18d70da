/*
 * Turns a byte stream that arrives in arbitrary pieces into whole payloads; frame() builds the
 * same layout for sending. feed() keeps an unfinished tail in mBuffer for the next call, and the
 * first error makes it ignore input until reset().
 */
#include "DevServerFrameReader.h"

#include <QtEndian>

QByteArrayList DevServerFrameReader::feed(const QByteArray &bytes)
{
    QByteArrayList payloads;
    if (failed())
        return payloads;
    mBuffer.append(bytes);
    // Frames are cut by moving an offset; the buffer is compacted once per feed, not per frame.
    qsizetype offset = 0;
    // Three bytes are enough to test the magic, so a wrong start fails before the header is
    // complete.
    while (mBuffer.size() - offset >= 3) {
        const char *head = mBuffer.constData() + offset;
        if (head[0] != 'Q' || head[1] != 'V' || head[2] != 'L') {
            mError = QStringLiteral("bytes without the frame magic");
            break;
        }
        if (mBuffer.size() - offset < kHeaderSize)
            break;
        const quint32 length = qFromLittleEndian<quint32>(head + 3);
        if (length > kMaxPayload) {
            mError = QStringLiteral("payload length %1 over the cap").arg(length);
            break;
        }
        if (mBuffer.size() - offset < kHeaderSize + qsizetype(length))
            break;
        payloads.append(mBuffer.mid(offset + kHeaderSize, length));
        // A 5-byte payload moves the offset by 12.
        offset += kHeaderSize + length;
    }
    // Payloads cut before the bad bytes are still returned.
    if (failed())
        mBuffer.clear();
    else
        mBuffer.remove(0, offset);
    return payloads;
}

void DevServerFrameReader::reset()
{
    mBuffer.clear();
    mError.clear();
}

QByteArray DevServerFrameReader::frame(const QByteArray &payload)
{
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append("QVL", 3);
    char length[4];
    qToLittleEndian<quint32>(quint32(payload.size()), length);
    out.append(length, 4);
    out.append(payload);
    return out;
}
