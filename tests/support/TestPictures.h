#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QtEndian>

// The PNG bytes of a picture of one colour.
inline QByteArray pngOfColour(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The CRC-32 of PNG chunks and gzip members.
inline quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header (with a valid checksum) claims another size: a decoder that trusts it
// allocates for the claim.
inline QByteArray pngClaimingSize(QSize claimed)
{
    QByteArray bytes = pngOfColour(QSize(8, 8), Qt::gray);
    QByteArray header(8, '\0');
    qToBigEndian<quint32>(quint32(claimed.width()), header.data());
    qToBigEndian<quint32>(quint32(claimed.height()), header.data() + 4);
    bytes.replace(16, 8, header);
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32Of(bytes.mid(12, 17)), crc.data()); // the IHDR type and data
    bytes.replace(29, 4, crc);
    return bytes;
}

// The bytes of a picture in another format Qt reads.
inline QByteArray pictureBytes(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An SVG drawing and its gzip-compressed form (SVGZ), as a hostile server would send either.
inline QByteArray svgDrawing()
{
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                             "<rect width=\"64\" height=\"64\" fill=\"red\"/></svg>");
}

inline QByteArray gzipOf(const QByteArray &data)
{
    // qCompress gives a length, a zlib header and an Adler trailer around the raw deflate stream.
    const QByteArray zlib = qCompress(data, 9);
    const QByteArray deflate = zlib.mid(6, zlib.size() - 10);
    QByteArray gzip = QByteArray::fromHex("1f8b0800000000000003") + deflate;
    QByteArray trailer(8, '\0');
    qToLittleEndian<quint32>(crc32Of(data), trailer.data());
    qToLittleEndian<quint32>(quint32(data.size()), trailer.data() + 4);
    return gzip + trailer;
}
