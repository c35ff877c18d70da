#pragma once

#include "QZ_WebImageCache.h"

class QZ_HttpJob;

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// Pictures by web address for the screens (launch picture, ads, portraits): from the disk cache
// when it holds the address, else downloaded once over http(s) and put into the cache. The answer
// comes on the main thread, never inside the call, and only while the context lives; a failure
// (another scheme, transfer, byte cap, not a picture) answers a null image.
class QZ_WebImageLoader {
public:
    using Done = std::function<void(const QImage &image)>;

    static void loadImage(const QString &url, QObject *context, Done done);
    // The same through a cache of the caller's own, whose limits the download keeps too.
    static void loadImage(const QString &url, const QZ_WebImageCache &cache, QObject *context, Done done);
    // Whether the disk cache holds the picture of the address.
    static bool isCached(const QString &url);
    // Only http and https addresses are loaded.
    static bool isLoadable(const QString &url);

    // The download queue: while suspended (a list being dragged) no new download starts; the
    // ones asked for meanwhile start, in order, when it is resumed. Cached pictures still come.
    static void setQueueSuspended(bool suspended);
    static bool isQueueSuspended();
    // Downloads waiting for the queue to resume.
    static int waitingDownloads();
    // Starts a picture download of the caller's own through the queue: now, or when it resumes.
    static void enqueue(QZ_HttpJob *job);
};
