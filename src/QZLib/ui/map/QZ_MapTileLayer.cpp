#include "QZ_MapTileLayer.h"

#include "QZ_MercatorProjection.h"
#include "QZ_Timing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

QZ_MapTileLayer::QZ_MapTileLayer(int mapType, QObject *parent) : QObject(parent), mMapType(mapType)
{
    mCache.setMaxCost(kMemoryCacheBytes);
}

void QZ_MapTileLayer::connectSource()
{
    QZ_MapTileSource *source = QZ_MapTileSource::installed();
    if (source == mConnected)
        return;
    if (mConnected)
        disconnect(mConnected, nullptr, this, nullptr);
    mConnected = source;
    mPending.clear();
    if (!source)
        return;
    connect(source, &QZ_MapTileSource::tileArrived, this, [this](const QZ_MapTileKey &key, const QImage &image) {
        if (key.mapType != mMapType || !mPending.remove(key))
            return;
        insertTile(key, image);
    });
    // A failed tile is asked again on a later paint, not at once: a server that is down is not
    // asked on every frame.
    connect(source, &QZ_MapTileSource::tileFailed, this, [this](const QZ_MapTileKey &key) {
        if (key.mapType == mMapType)
            QZ_Timing::singleShot(kRetryMsecs, this, [this, key] { mPending.remove(key); });
    });
    connect(source, &QZ_MapTileSource::destroyed, this, [this] { mConnected = nullptr; });
}

void QZ_MapTileLayer::insertTile(const QZ_MapTileKey &key, const QImage &image)
{
    if (image.isNull())
        return;
    mCache.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    emit tileAvailable();
}

void QZ_MapTileLayer::request(const QZ_MapTileKey &key)
{
    connectSource();
    // A tile on its way is not asked twice; one that came and was evicted is asked again.
    if (!mConnected || mPending.contains(key))
        return;
    mPending.insert(key);
    mConnected->requestTile(key);
}

void QZ_MapTileLayer::paint(QPainter &painter, const QSizeF &viewport, const QPointF &center, double zoom)
{
    // The view keeps its camera finite; should it not, the bare ground, never floor() of NaN.
    if (!std::isfinite(zoom) || !std::isfinite(center.x()) || !std::isfinite(center.y())) {
        painter.fillRect(QRectF(QPointF(0, 0), viewport), QColor(232, 232, 226));
        mMissing = 0;
        return;
    }
    // The tiles of the nearest level, drawn between 0.71 and 1.41 times their size: those of the
    // level below would show their labels blown up and blurred by up to twice.
    const int level = int(std::lround(zoom));
    const double scale = std::exp2(zoom - level);
    const double tile = QZ_MercatorProjection::kTileSize * scale;
    const int tilesPerSide = 1 << level;
    // The viewport's top-left on the plane of the integer level.
    const QPointF topLeft = center / scale - QPointF(viewport.width(), viewport.height()) / (2 * scale);
    const int firstX = int(std::floor(topLeft.x() / QZ_MercatorProjection::kTileSize));
    const int firstY = int(std::floor(topLeft.y() / QZ_MercatorProjection::kTileSize));
    const double originX = (firstX * QZ_MercatorProjection::kTileSize - topLeft.x()) * scale;
    const double originY = (firstY * QZ_MercatorProjection::kTileSize - topLeft.y()) * scale;

    mMissing = 0;
    painter.fillRect(QRectF(QPointF(0, 0), viewport), QColor(232, 232, 226));
    painter.setPen(QPen(QColor(210, 210, 204), 1));
    for (int row = 0; originY + row * tile < viewport.height(); ++row) {
        const int y = firstY + row;
        if (y < 0 || y >= tilesPerSide)
            continue;
        for (int column = 0; originX + column * tile < viewport.width(); ++column) {
            const int x = ((firstX + column) % tilesPerSide + tilesPerSide) % tilesPerSide;
            const QRectF target(originX + column * tile, originY + row * tile, tile, tile);
            const QZ_MapTileKey key{mMapType, level, x, y};
            if (const QImage *image = mCache.object(key)) {
                painter.drawImage(target, *image);
                continue;
            }
            painter.drawRect(target);
            ++mMissing;
            request(key);
        }
    }
}
