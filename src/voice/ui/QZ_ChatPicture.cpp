#include "QZ_ChatPicture.h"

#include "QZ_WebImageLimits.h"

#include <QFile>

QImage QZ_ChatPicture::read(const QString &path)
{
    // Received emoticons are stored under a picture name unchanged, so GIF is a chat picture too.
    QZ_WebImageLimits limits;
    limits.formats.append(QZ_BoundedImageDecoder::Format::Gif);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limits.maxReplyBytes)
        return {};
    return limits.decode(file.readAll());
}
