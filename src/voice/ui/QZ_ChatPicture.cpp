#include "QZ_ChatPicture.h"

#include "QZ_WebImageLimits.h"

#include <QFile>

QImage QZ_ChatPicture::read(const QString &path)
{
    // A snapshot on disk costs no more than one downloaded picture.
    const QZ_WebImageLimits limits;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limits.maxReplyBytes)
        return {};
    return limits.decode(file.readAll());
}
