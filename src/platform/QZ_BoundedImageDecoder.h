#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

class QBuffer;
class QImageReader;

// Decodes a picture only in a format its use accepts and only when the size its header announces
// is within that use's bound, so a small file that claims a huge canvas, or a vector picture that
// inflates without limit, never reaches the decoder. The format is taken from the signature bytes,
// never from the decoders' own guessing (which would inflate an SVGZ to look at it). Every decode
// carries its own bounds: nothing process-wide is changed, so the next reader inherits nothing.
class QZ_BoundedImageDecoder {
public:
    enum class Format { Png, Jpeg, Gif };

    // use names the caller in the log line a refusal writes; maxSide bounds each side and
    // maxPixels (0: maxSide squared) the area, both as the header announces them.
    QZ_BoundedImageDecoder(QString use, QList<Format> formats, int maxSide, qint64 maxPixels = 0);

    // Decodes scaled down to fit within side pixels (a photo from the album is kept smaller than
    // it was taken); the bounds above still apply to the size announced.
    QZ_BoundedImageDecoder &scaledToFit(int side);

    // A null image for bytes of another format, beyond the bounds, or not decodable; why says
    // which when given.
    QImage decode(const QByteArray &bytes, QString *why = nullptr) const;
    // Whether decode would go as far as decoding: the format and the size the header announces,
    // read without decoding a pixel.
    bool admits(const QByteArray &bytes, QString *why = nullptr) const;
    // The same for a file, refused unread when larger than maxBytes.
    QImage decodeFile(const QString &path, qint64 maxBytes, QString *why = nullptr) const;

    // The format the signature bytes name, when they name one of the three.
    static std::optional<Format> formatOf(const QByteArray &bytes);

private:
    QImage refuse(const QString &reason, QString *why) const;
    // The size the header announces when the bytes are of an accepted format within the bounds,
    // with the reader ready to decode them; an invalid size (refused and logged) otherwise.
    QSize admittedSize(QImageReader &reader, QBuffer &buffer, const QByteArray &bytes, QString *why) const;

    QString mUse;
    QList<Format> mFormats;
    int mMaxSide;
    qint64 mMaxPixels;
    int mScaledSide = 0;
};
