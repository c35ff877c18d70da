#include "QZ_ChatPicture.h"

#include "QZ_WebImageCache.h"
#include "QZ_WebImageJob.h"

#include <QFile>

QImage QZ_ChatPicture::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > QZ_WebImageJob::kMaxPictureBytes)
        return {};
    return QZ_WebImageCache::decode(file.readAll());
}
