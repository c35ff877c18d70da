/*
 * Admits encoded picture bytes by signature and announced size before any pixel is decoded.
 * decodeFile() caps the bytes read and passes them to decode(), which shares admittedSize() with
 * admits(), so both apply the same bounds. Each refusal ends in refuse(), which logs the reason,
 * copies it to the caller when asked, and yields a null image.
 */
#include "QZ_BoundedImageDecoder.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImageReader>

namespace {
const char *handlerName(QZ_BoundedImageDecoder::Format format)
{
    switch (format) {
    case QZ_BoundedImageDecoder::Format::Png:
        return "png";
    case QZ_BoundedImageDecoder::Format::Jpeg:
        return "jpeg";
    case QZ_BoundedImageDecoder::Format::Gif:
        return "gif";
    }
    return "";
}
} // namespace

// With maxPixels at 0 or below, the area bound becomes the square of the side: a maxSide of 2000
// allows 4000000 pixels. The product is computed in 64 bits so a large side cannot overflow int.
QZ_BoundedImageDecoder::QZ_BoundedImageDecoder(QString use, QList<Format> formats, int maxSide, qint64 maxPixels)
    : mUse(std::move(use)), mFormats(std::move(formats)), mMaxSide(maxSide),
      mMaxPixels(maxPixels > 0 ? maxPixels : qint64(maxSide) * maxSide)
{
}

QZ_BoundedImageDecoder &QZ_BoundedImageDecoder::scaledToFit(int side)
{
    mScaledSide = side;
    return *this;
}

std::optional<QZ_BoundedImageDecoder::Format> QZ_BoundedImageDecoder::formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return Format::Png;
    if (bytes.startsWith("\xff\xd8\xff"))
        return Format::Jpeg;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return Format::Gif;
    return std::nullopt;
}

QImage QZ_BoundedImageDecoder::refuse(const QString &reason, QString *why) const
{
    qWarning().noquote() << mUse << "picture refused:" << reason;
    if (why)
        *why = reason;
    return {};
}

// The reader keeps a pointer to the buffer, so both belong to the caller and must outlive this
// call for read() to work afterwards. Callers declare the buffer first, which destroys the reader
// before it.
QSize QZ_BoundedImageDecoder::admittedSize(QImageReader &reader, QBuffer &buffer, const QByteArray &bytes, QString *why) const
{
    const std::optional<Format> format = formatOf(bytes);
    if (!format || !mFormats.contains(*format)) {
        refuse(QStringLiteral("not a picture format this use accepts"), why);
        return {};
    }
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The named handler alone: no other plugin is asked to guess at the bytes.
    reader.setDevice(&buffer);
    reader.setFormat(handlerName(*format));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        refuse(QStringLiteral("the header names no size"), why);
        return {};
    }
    // Both bounds matter: with a side bound of 4000 and an area bound of 4000000, 3000 × 2000
    // passes the sides but fails on its 6000000 pixels.
    if (size.width() > mMaxSide || size.height() > mMaxSide || qint64(size.width()) * size.height() > mMaxPixels) {
        refuse(QStringLiteral("%1 × %2 pixels exceed the bound").arg(size.width()).arg(size.height()), why);
        return {};
    }
    return size;
}

bool QZ_BoundedImageDecoder::admits(const QByteArray &bytes, QString *why) const
{
    QBuffer buffer;
    QImageReader reader;
    return admittedSize(reader, buffer, bytes, why).isValid();
}

QImage QZ_BoundedImageDecoder::decode(const QByteArray &bytes, QString *why) const
{
    QBuffer buffer;
    QImageReader reader;
    const QSize size = admittedSize(reader, buffer, bytes, why);
    if (!size.isValid())
        return {};
    // Only shrinks, and a side of 0 turns scaling off. A 4000 × 3000 picture with a side of 1000
    // is read as 1000 × 750; a quarter turn applied by the auto-transform still fits, since the
    // box is square.
    if (mScaledSide > 0 && (size.width() > mScaledSide || size.height() > mScaledSide))
        reader.setScaledSize(size.scaled(mScaledSide, mScaledSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return refuse(reader.errorString(), why);
    return image;
}

QImage QZ_BoundedImageDecoder::decodeFile(const QString &path, qint64 maxBytes, QString *why) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString(), why);
    if (file.size() > maxBytes)
        return refuse(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes), why);
    // The read is capped as well, so a file that grows after the size check still yields at most
    // maxBytes.
    return decode(file.read(maxBytes), why);
}
