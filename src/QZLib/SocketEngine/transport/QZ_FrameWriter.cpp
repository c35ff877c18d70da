/*
 * Assembles outgoing frames in one buffer; the text and payload forms both end in the
 * header-and-bytes form, the one place that writes magic and length.
 */
#include "QZ_FrameWriter.h"

#include "QZ_FrameFormat.h"

#include <QtEndian>

QByteArray QZ_FrameWriter::frameForHeaderAndBytes(const QByteArray &header, const QByteArray &bytes)
{
    // Magic and length field are not counted: a 20-byte header with 100 bytes gives 120.
    const quint32 length = quint32(header.size() + bytes.size());
    QByteArray frame;
    frame.reserve(QZ_FrameFormat::kHeaderSize + length);
    frame.append(QZ_FrameFormat::kMagic, QZ_FrameFormat::kMagicSize);
    char lengthBytes[4];
    qToLittleEndian<quint32>(length, lengthBytes);
    frame.append(lengthBytes, 4);
    frame.append(header);
    frame.append(bytes);
    return frame;
}

QByteArray QZ_FrameWriter::frameForPayload(const QByteArray &payload)
{
    return frameForHeaderAndBytes(payload, QByteArray());
}

QByteArray QZ_FrameWriter::frameForText(const QString &text)
{
    return frameForPayload(text.toUtf8());
}
