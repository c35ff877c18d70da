#include "QZ_WebImageCache.h"

#include "QZ_Clock.h"
#include "QZ_Paths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>

QZ_WebImageCache::QZ_WebImageCache(QString folder, qint64 budgetBytes)
    : mFolder(std::move(folder)), mBudgetBytes(budgetBytes)
{
}

QZ_WebImageCache QZ_WebImageCache::shared()
{
    return QZ_WebImageCache(QZ_Paths::documentsSubfolder(QStringLiteral("WebImageCache")));
}

QImage QZ_WebImageCache::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMB);
    return reader.read();
}

QString QZ_WebImageCache::fileOf(const QString &url) const
{
    // A digest as the name: the address never becomes a path.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return mFolder + QLatin1Char('/') + QString::fromLatin1(digest);
}

bool QZ_WebImageCache::contains(const QString &url) const
{
    return !url.isEmpty() && QFile::exists(fileOf(url));
}

QImage QZ_WebImageCache::image(const QString &url) const
{
    if (url.isEmpty())
        return {};
    QFile file(fileOf(url));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = decode(file.readAll());
    if (!image.isNull())
        file.setFileTime(QZ_Clock::nowUtc(), QFileDevice::FileModificationTime);
    return image;
}

bool QZ_WebImageCache::store(const QString &url, const QByteArray &bytes) const
{
    if (url.isEmpty() || bytes.size() > mBudgetBytes || decode(bytes).isNull())
        return false;
    QDir().mkpath(mFolder);
    QSaveFile file(fileOf(url));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    QFile stored(fileOf(url));
    if (stored.open(QIODevice::ReadWrite))
        stored.setFileTime(QZ_Clock::nowUtc(), QFileDevice::FileModificationTime);
    trimToBudget();
    return true;
}

void QZ_WebImageCache::trimToBudget() const
{
    QFileInfoList files = QDir(mFolder).entryInfoList(QDir::Files);
    // The last use is the file's modification time, kept on the application's clock.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    qint64 total = 0;
    for (const QFileInfo &info : std::as_const(files))
        total += info.size();
    // Oldest use first.
    for (const QFileInfo &info : std::as_const(files)) {
        if (total <= mBudgetBytes)
            break;
        total -= info.size();
        QFile::remove(info.filePath());
    }
}
