#pragma once

#include "QZ_BoundedImageDecoder.h"

#include <QByteArray>
#include <QImage>

// What one downloaded picture may cost: its reply bytes, its formats, its side and its transfer
// time. Pictures outside the limits are refused before anything is decoded.
struct QZ_WebImageLimits {
    qint64 maxReplyBytes = 8 * 1024 * 1024;
    QList<QZ_BoundedImageDecoder::Format> formats = {QZ_BoundedImageDecoder::Format::Png,
                                                     QZ_BoundedImageDecoder::Format::Jpeg};
    int maxSide = 4096;          // pixels, as the picture's header announces them
    qint64 timeoutMsecs = 0;     // 0: the HTTP job's own time-out

    // Decodes picture bytes within the limits; a null image for anything else.
    QImage decode(const QByteArray &bytes) const;
};
