#pragma once

#include "QZ_MapTileSource.h"
#include "QZ_WebImageCache.h"

#include <QSet>
#include <QString>
#include <QUrl>

// Tiles over HTTP from the deployment's address template per map type, through the web-image
// loader with a bounded disk cache of their own and tile limits: at most 512 × 512 pixels and
// 512 KB, so that a hostile tile server cannot make the phone allocate much. A cached tile is
// answered on the next turn of the event loop without a request.
class QZ_HttpMapTileSource : public QZ_MapTileSource {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultDiskCacheBytes = 64 * 1024 * 1024;
    static QZ_WebImageLimits tileLimits();

    explicit QZ_HttpMapTileSource(const QString &cacheFolder, qint64 diskCacheBytes = kDefaultDiskCacheBytes,
                                  QObject *parent = nullptr);

    void requestTile(const QZ_MapTileKey &key) override;

    // The address of a tile: the template with {z}, {x} and {y} replaced.
    static QUrl tileUrl(const QString &urlTemplate, const QZ_MapTileKey &key);
    const QZ_WebImageCache &cache() const { return mCache; }

private:
    QZ_WebImageCache mCache;
    QSet<QZ_MapTileKey> mRunning;
};
