#pragma once

#include "QZ_MapTileSource.h"

#include <QHash>
#include <QString>

class QZ_MapTileDownload;

// Tiles over HTTP from the deployment's address template per map type, kept in a bounded disk
// cache (the oldest files go first once the cache outgrows its limit). A cached tile is answered
// on the next turn of the event loop without a request.
class QZ_HttpMapTileSource : public QZ_MapTileSource {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultDiskCacheBytes = 64 * 1024 * 1024;

    explicit QZ_HttpMapTileSource(const QString &cacheFolder, qint64 diskCacheBytes = kDefaultDiskCacheBytes,
                                  QObject *parent = nullptr);
    ~QZ_HttpMapTileSource() override;

    void requestTile(const QZ_MapTileKey &key) override;

    qint64 diskCacheBytes() const { return mCacheBytes; }
    QString cacheFolder() const { return mFolder; }

private:
    QString filePath(const QZ_MapTileKey &key) const;
    void onDownloaded(QZ_MapTileDownload *download);
    void store(const QZ_MapTileKey &key, const QByteArray &bytes);
    void trimCache();

    QString mFolder;
    qint64 mCacheLimit;
    qint64 mCacheBytes = 0;
    QHash<QZ_MapTileKey, QZ_MapTileDownload *> mRunning;
};
