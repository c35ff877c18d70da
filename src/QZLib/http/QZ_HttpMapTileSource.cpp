#include "QZ_HttpMapTileSource.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_MapTileDownload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

QZ_HttpMapTileSource::QZ_HttpMapTileSource(const QString &cacheFolder, qint64 diskCacheBytes, QObject *parent)
    : QZ_MapTileSource(parent), mFolder(cacheFolder), mCacheLimit(diskCacheBytes)
{
    QDirIterator files(mFolder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        mCacheBytes += files.nextFileInfo().size();
}

QZ_HttpMapTileSource::~QZ_HttpMapTileSource()
{
    qDeleteAll(mRunning);
}

QString QZ_HttpMapTileSource::filePath(const QZ_MapTileKey &key) const
{
    // Numbers only: nothing from outside names a file.
    return QStringLiteral("%1/%2/%3/%4/%5.png").arg(mFolder).arg(key.mapType).arg(key.zoom).arg(key.x).arg(key.y);
}

void QZ_HttpMapTileSource::requestTile(const QZ_MapTileKey &key)
{
    if (mRunning.contains(key))
        return;
    QFile cached(filePath(key));
    if (cached.size() > 0 && cached.size() <= QZ_MapTileDownload::kMaxTileBytes && cached.open(QIODevice::ReadOnly)) {
        const QImage image = QZ_MapTileDownload::decodeTile(cached.readAll());
        if (!image.isNull()) {
            QMetaObject::invokeMethod(this, [this, key, image] { emit tileArrived(key, image); }, Qt::QueuedConnection);
            return;
        }
    }
    auto *download = new QZ_MapTileDownload(key, QZ_DeploymentConfig::shared().mapTileTemplate(key.mapType));
    mRunning.insert(key, download);
    connect(download, &QZ_HttpJob::finished, this, [this, download] { onDownloaded(download); });
    download->start();
}

void QZ_HttpMapTileSource::onDownloaded(QZ_MapTileDownload *download)
{
    const QZ_MapTileKey key = download->key();
    mRunning.remove(key);
    download->deleteLater();
    if (!download->status().good()) {
        emit tileFailed(key);
        return;
    }
    store(key, download->bytes());
    emit tileArrived(key, download->image());
}

void QZ_HttpMapTileSource::store(const QZ_MapTileKey &key, const QByteArray &bytes)
{
    const QString path = filePath(key);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const qint64 before = QFileInfo(path).size();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    mCacheBytes += bytes.size() - before;
    if (mCacheBytes > mCacheLimit)
        trimCache();
}

void QZ_HttpMapTileSource::trimCache()
{
    QList<QFileInfo> files;
    QDirIterator it(mFolder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.nextFileInfo());
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    // Down to three quarters, so that the next tiles do not trim again at once.
    const qint64 target = mCacheLimit / 4 * 3;
    for (const QFileInfo &info : std::as_const(files)) {
        if (mCacheBytes <= target)
            break;
        if (QFile::remove(info.absoluteFilePath()))
            mCacheBytes -= info.size();
    }
}
