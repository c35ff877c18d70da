/*
 * Reads album pictures, PNG or JPEG only, through a decoder that enforces the size limits.
 */
#include "QZ_PhotoSource.h"

#include "QZ_BoundedImageDecoder.h"

QZ_PhotoSource::Answer QZ_PhotoSource::readImageFile(const QString &path)
{
    using Format = QZ_BoundedImageDecoder::Format;
    const QZ_BoundedImageDecoder decoder =
        QZ_BoundedImageDecoder(QStringLiteral("album"), {Format::Png, Format::Jpeg}, kMaxDecodedSide, kMaxDecodedPixels)
            .scaledToFit(kMaxSide);
    Answer answer;
    // A refusal's reason is written straight into the answer.
    answer.image = decoder.decodeFile(path, kMaxFileBytes, &answer.refusal);
    return answer;
}
