#pragma once

#include "QZ_MapTileSource.h"

#include <QCache>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QSizeF>

class QPainter;

// The raster layer of a map view: draws the tiles that cover the view from a memory cache, asks
// the installed tile source for the missing ones (each once, a failed one again after a while) and
// reports when one arrives. A tile not (yet) there is drawn as a plain grid square.
class QZ_MapTileLayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMemoryCacheTiles = 192;
    static constexpr qint64 kRetryMsecs = 30 * 1000;

    explicit QZ_MapTileLayer(int mapType, QObject *parent = nullptr);

    // Draws the plane at the zoom with the world point `center` in the middle of the viewport.
    void paint(QPainter &painter, const QSizeF &viewport, const QPointF &center, double zoom);
    int cachedTileCount() const { return int(mCache.count()); }
    // Tiles the last paint drew as grid squares because they were not there.
    int missingTileCount() const { return mMissing; }
    // Puts a tile in the memory cache as if the source had sent it.
    void insertTile(const QZ_MapTileKey &key, const QImage &image);

signals:
    void tileAvailable();

private:
    void request(const QZ_MapTileKey &key);
    void connectSource();

    int mMapType;
    QCache<QZ_MapTileKey, QImage> mCache;
    QSet<QZ_MapTileKey> mAsked;
    QZ_MapTileSource *mConnected = nullptr;
    int mMissing = 0;
};
