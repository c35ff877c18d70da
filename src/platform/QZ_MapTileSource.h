#pragma once

#include "QZ_PortSlot.h"

#include <QHashFunctions>
#include <QImage>
#include <QObject>

struct QZ_MapTileKey {
    int mapType = 0;
    int zoom = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const QZ_MapTileKey &, const QZ_MapTileKey &) = default;
};

inline size_t qHash(const QZ_MapTileKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.mapType, key.zoom, key.x, key.y);
}

// Where the map views get their raster tiles. The implementer over HTTP (with its disk cache) is
// installed at start-up; without one the maps show their bare grid. Answers come back as
// signals, on the main thread, each request answered at most once.
class QZ_MapTileSource : public QObject, public QZ_PortSlot<QZ_MapTileSource> {
    Q_OBJECT
public:
    // Asks for a tile; a request already under way is not sent twice.
    virtual void requestTile(const QZ_MapTileKey &key) = 0;

signals:
    void tileArrived(const QZ_MapTileKey &key, const QImage &image);
    void tileFailed(const QZ_MapTileKey &key);

protected:
    using QObject::QObject;
};
