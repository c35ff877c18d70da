#pragma once

#include <QByteArray>
#include <QImage>

// What one downloaded picture may cost: its reply bytes, the decoder's allocation, its side and
// its transfer time. Pictures outside the limits are refused before much is allocated.
struct QZ_WebImageLimits {
    qint64 maxReplyBytes = 8 * 1024 * 1024;
    int allocationLimitMB = 64;  // QImageReader's allocation limit
    int maxSide = 0;             // pixels; 0 leaves the size to the allocation limit
    qint64 timeoutMsecs = 0;     // 0: the HTTP job's own time-out

    // Decodes picture bytes within the limits; a null image for anything else.
    QImage decode(const QByteArray &bytes) const;
};
