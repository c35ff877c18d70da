#pragma once

#include "QZ_MapTileSource.h"

#include <QCache>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QSizeF>

class QPainter;

// The raster layer of a map view: draws the tiles that cover the view from a memory cache bounded
// by bytes, asks the installed tile source for a missing one that is not already on its way (a
// failed one again after a while, one evicted from the cache whenever it is wanted again) and
// reports when one arrives. A tile not (yet) there is drawn as a plain grid square.
class QZ_MapTileLayer : public QObject {
    Q_OBJECT
public:
    // About 192 tiles of 256 × 256 ARGB; fewer of larger ones.
    static constexpr qsizetype kMemoryCacheBytes = 48 * 1024 * 1024;
    static constexpr qint64 kRetryMsecs = 30 * 1000;

    explicit QZ_MapTileLayer(int mapType, QObject *parent = nullptr);

    // Draws the plane at the zoom with the world point `center` in the middle of the viewport.
    void paint(QPainter &painter, const QSizeF &viewport, const QPointF &center, double zoom);
    int cachedTileCount() const { return int(mCache.count()); }
    qsizetype cachedBytes() const { return mCache.totalCost(); }
    void setMemoryCacheBytes(qsizetype bytes) { mCache.setMaxCost(bytes); }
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
    // Asked and not answered yet, or failed and waiting for the retry delay.
    QSet<QZ_MapTileKey> mPending;
    QZ_MapTileSource *mConnected = nullptr;
    int mMissing = 0;
};
