#pragma once

#include "QZ_HttpJob.h"
#include "QZ_MapTileSource.h"

#include <QImage>

// Fetches one raster tile. The reply must be an image of at most 512 × 512 pixels, decoded under
// an allocation limit, so that a hostile tile server cannot make the phone allocate much.
class QZ_MapTileDownload : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr int kMaxTileSide = 512;
    static constexpr qint64 kMaxTileBytes = 512 * 1024;

    QZ_MapTileDownload(const QZ_MapTileKey &key, const QString &urlTemplate, QObject *parent = nullptr);

    // The address of a tile: the template with {z}, {x} and {y} replaced.
    static QUrl tileUrl(const QString &urlTemplate, const QZ_MapTileKey &key);
    // Decodes tile bytes; a null image for anything but a small image.
    static QImage decodeTile(const QByteArray &bytes);

    QZ_MapTileKey key() const { return mKey; }
    QImage image() const { return mImage; }
    QByteArray bytes() const { return mBytes; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QZ_MapTileKey mKey;
    QImage mImage;
    QByteArray mBytes;
};
