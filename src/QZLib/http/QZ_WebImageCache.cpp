/*
 * Keeps picture bytes in files named by digest, with a list of decoded images in front of them.
 * store decodes, writes the file, corrects the folder's running total and trims when that exceeds
 * the budget. image tries memory, then the file, and renews the file's modification time, by which
 * trimToBudget chooses what to drop. The list and the totals are static, so instances on one
 * folder share them; nothing here locks, so calls belong on one thread.
 */
#include "QZ_WebImageCache.h"

#include "QZ_Clock.h"
#include "QZ_KeptFile.h"
#include "QZ_Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>

namespace {
// Bytes held per cache folder, so that a store looks over the folder only when the budget may be
// exceeded (a map's tile folder holds thousands of files). The pictures of one folder are
// written only through this class, on the main thread.
QHash<QString, qint64> &folderTotals()
{
    static QHash<QString, qint64> totals;
    return totals;
}

// Pictures decoded lately, by folder and address, the most recent use last; bounded in bytes.
struct MemoryLevel {
    struct Entry {
        QString key;
        QImage image;
    };
    QList<Entry> entries;
    qint64 bytes = 0;

    // The null character keeps the two parts apart: folder "a" with address "bc" and folder "ab"
    // with "c" get different keys.
    static QString keyOf(const QString &folder, const QString &url) { return folder + QChar(0) + url; }
    qsizetype find(const QString &key) const
    {
        // Searched from the end, where the latest uses are.
        for (qsizetype i = entries.size() - 1; i >= 0; --i)
            if (entries.at(i).key == key)
                return i;
        return -1;
    }
    // Removes the entry along with its bytes; a caller that still wants it kept puts it back,
    // which makes it the most recent use.
    QImage take(const QString &key)
    {
        const qsizetype at = find(key);
        if (at < 0)
            return {};
        Entry entry = entries.takeAt(at);
        bytes -= entry.image.sizeInBytes();
        return entry.image;
    }
    void put(const QString &key, const QImage &image)
    {
        // An older image under the key goes first, so that its bytes are not counted twice.
        take(key);
        // An image over the whole budget would push out every other entry and then itself.
        if (image.sizeInBytes() > QZ_WebImageCache::kMemoryBudgetBytes)
            return;
        entries.append({key, image});
        bytes += image.sizeInBytes();
        while (bytes > QZ_WebImageCache::kMemoryBudgetBytes && !entries.isEmpty())
            bytes -= entries.takeFirst().image.sizeInBytes();
    }
};

MemoryLevel &memory()
{
    static MemoryLevel level;
    return level;
}

qint64 countBytes(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files))
        total += info.size();
    return total;
}
} // namespace

QZ_WebImageCache::QZ_WebImageCache(QString folder, qint64 budgetBytes, const QZ_WebImageLimits &limits)
    : mFolder(std::move(folder)), mBudgetBytes(budgetBytes), mLimits(limits)
{
}

QZ_WebImageCache QZ_WebImageCache::shared()
{
    return QZ_WebImageCache(QZ_Paths::documentsSubfolder(QStringLiteral("WebImageCache")));
}

qint64 QZ_WebImageCache::storedBytes() const
{
    auto known = folderTotals().find(mFolder);
    if (known == folderTotals().end())
        known = folderTotals().insert(mFolder, countBytes(mFolder));
    return *known;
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

QImage QZ_WebImageCache::memoryImage(const QString &url) const
{
    if (url.isEmpty())
        return {};
    const QString key = MemoryLevel::keyOf(mFolder, url);
    QImage image = memory().take(key);
    if (image.isNull())
        return {};
    // take has already removed the entry, so returning here is what forgets a picture whose file
    // is gone.
    if (!QFile::exists(fileOf(url)))
        return {};
    memory().put(key, image);
    return image;
}

void QZ_WebImageCache::clearMemory()
{
    memory() = {};
}

QImage QZ_WebImageCache::image(const QString &url) const
{
    if (url.isEmpty())
        return {};
    QImage image = memoryImage(url);
    if (!image.isNull()) {
        // A memory hit must renew the file's time too, or the trim would drop pictures that are in
        // steady use but served from memory. ReadWrite opens the file without truncating it.
        QFile file(fileOf(url));
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QZ_Clock::nowUtc(), QFileDevice::FileModificationTime);
        return image;
    }
    QFile file(fileOf(url));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The size is checked first, so an oversized file is never read into memory.
    image = file.size() <= mLimits.maxReplyBytes ? mLimits.decode(file.readAll()) : QImage();
    if (!image.isNull()) {
        file.setFileTime(QZ_Clock::nowUtc(), QFileDevice::FileModificationTime);
        memory().put(MemoryLevel::keyOf(mFolder, url), image);
    }
    return image;
}

bool QZ_WebImageCache::store(const QString &url, const QByteArray &bytes) const
{
    if (url.isEmpty() || bytes.size() > mBudgetBytes)
        return false;
    const QImage decoded = mLimits.decode(bytes);
    if (decoded.isNull())
        return false;
    QDir().mkpath(mFolder);
    // Both sizes are taken before the write: the first storedBytes call for a folder counts its
    // files and would otherwise include the new one already. With 100 bytes held and a file of 30
    // replaced by one of 50, the total becomes 120; a file that does not exist yet has size 0.
    const qint64 before = storedBytes();
    const qint64 replaced = QFileInfo(fileOf(url)).size();
    if (!QZ_KeptFile::write(fileOf(url), bytes))
        return false;
    // The application clock's time replaces the file system's, so the trim compares times from one
    // clock.
    QFile stored(fileOf(url));
    if (stored.open(QIODevice::ReadWrite))
        stored.setFileTime(QZ_Clock::nowUtc(), QFileDevice::FileModificationTime);
    folderTotals()[mFolder] = before - replaced + bytes.size();
    memory().put(MemoryLevel::keyOf(mFolder, url), decoded);
    if (storedBytes() > mBudgetBytes)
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
    // Added up afresh from the listing, which also corrects a running total that had drifted from
    // the folder.
    qint64 total = 0;
    for (const QFileInfo &info : std::as_const(files))
        total += info.size();
    // Oldest use first.
    for (const QFileInfo &info : std::as_const(files)) {
        if (total <= mBudgetBytes)
            break;
        // A file that can't be removed stays in the total, and the next oldest is tried. With a
        // budget of 100 and files of 40, 40 and 30, removing the oldest leaves 70 and ends the
        // loop.
        if (QFile::remove(info.filePath()))
            total -= info.size();
    }
    folderTotals()[mFolder] = total;
}
