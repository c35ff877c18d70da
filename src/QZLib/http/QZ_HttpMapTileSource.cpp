/*
 * Turns a tile key into a web address and has the web-image loader fetch it through this source's
 * own cache. A key stays in mRunning from the request until the loader's answer, which goes out as
 * tileArrived() or tileFailed().
 */
#include "QZ_HttpMapTileSource.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_WebImageLoader.h"

QZ_WebImageLimits QZ_HttpMapTileSource::tileLimits()
{
    QZ_WebImageLimits limits;
    limits.maxReplyBytes = 512 * 1024;
    limits.maxSide = 512;
    limits.timeoutMsecs = 30 * 1000;
    return limits;
}

QZ_HttpMapTileSource::QZ_HttpMapTileSource(const QString &cacheFolder, qint64 diskCacheBytes, QObject *parent)
    : QZ_MapTileSource(parent), mCache(cacheFolder, diskCacheBytes, tileLimits())
{
}

QUrl QZ_HttpMapTileSource::tileUrl(const QString &urlTemplate, const QZ_MapTileKey &key)
{
    if (urlTemplate.isEmpty())
        return {};
    QString url = urlTemplate;
    // With zoom 3, x 5 and y 2, "/{z}/{x}/{y}.png" becomes "/3/5/2.png".
    url.replace(QLatin1String("{z}"), QString::number(key.zoom));
    url.replace(QLatin1String("{x}"), QString::number(key.x));
    url.replace(QLatin1String("{y}"), QString::number(key.y));
    return QUrl(url);
}

void QZ_HttpMapTileSource::requestTile(const QZ_MapTileKey &key)
{
    // A key already being fetched needs no second load: the first one's signal serves both
    // requests.
    if (mRunning.contains(key))
        return;
    mRunning.insert(key);
    const QUrl url = tileUrl(QZ_DeploymentConfig::shared().mapTileTemplate(key.mapType), key);
    QZ_WebImageLoader::loadImage(url.toString(), mCache, this, [this, key](const QImage &image) {
        // Removed before the signal, so that a slot may ask for the same tile again at once.
        mRunning.remove(key);
        if (image.isNull())
            emit tileFailed(key);
        else
            emit tileArrived(key, image);
    });
}
