/*
 * Writes the files of a zip archive below a staging folder, entry by entry, and exchanges a staged
 * path for the live one. unpack() checks an entry's kind and name before creating anything for it,
 * and returns at the first problem without removing what it has written. swapIn() is a separate
 * step, for the caller to take once unpack() has succeeded.
 */
#include "QZ_ZipStagingUnpacker.h"

#include "QZ_KeptFile.h"
#include "QZ_OnDemandZipReader.h"
#include "QZ_ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {
constexpr qint64 kReadChunk = 64 * 1024;

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Removes a symbolic link itself, not its target. isDir() follows links and exists() is false for
// a dangling one, hence the extra isSymLink() tests.
void removePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}
} // namespace

bool QZ_ZipStagingUnpacker::isContainedName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Whole segments are compared: "a/../b" is refused, "a..b/c" passes.
    return !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

bool QZ_ZipStagingUnpacker::unpack(const QString &zipPath, const QString &staging, const EntryFilter &accept,
                                   const Limits &limits, QString *error)
{
    const std::unique_ptr<QZ_ZipReader> zip = QZ_OnDemandZipReader::create();
    if (!zip)
        return fail(error, QStringLiteral("no unzip library"));
    if (!zip->open(zipPath))
        return fail(error, QStringLiteral("not a zip archive"));
    int entries = 0;
    qint64 unpacked = 0;
    while (zip->nextEntry()) {
        // Folder entries count towards the cap too, as they are skipped only further down.
        if (++entries > limits.maxEntries)
            return fail(error, QStringLiteral("too many entries"));
        QZ_ZipReader::Entry entry;
        if (!zip->entryInfo(&entry))
            return fail(error, QStringLiteral("unreadable entry"));
        const QString &name = entry.name;
        if (entry.isLink || !isContainedName(name))
            return fail(error, QStringLiteral("entry refused: %1").arg(name.left(80)));
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder: made with the files inside it
        if (!accept(name))
            return fail(error, QStringLiteral("entry refused: %1").arg(name.left(80)));
        // Plain concatenation, so staging needs its final slash: "/x/pack" and "a.txt" would give
        // "/x/packa.txt", outside the folder.
        const QString target = staging + name;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !zip->openEntry())
            return fail(error, QStringLiteral("entry not unpacked: %1").arg(name.left(80)));
        QFile out(target);
        bool ok = out.open(QIODevice::WriteOnly);
        QByteArray buffer(kReadChunk, Qt::Uninitialized);
        for (int read = 0; ok && (read = zip->read(buffer.data(), unsigned(buffer.size()))) != 0;) {
            // The total runs over all entries and counts bytes really inflated. It is tested
            // before the append, so the chunk that crosses the cap is not written.
            unpacked += read;
            ok = read > 0 && unpacked <= limits.maxUnpackedBytes
                 && QZ_KeptFile::append(out, QByteArray::fromRawData(buffer.constData(), read));
        }
        // The entry is closed even when the copy failed. A bad CRC shows only here, after the
        // bytes are on disk, and still refuses the archive.
        const bool crcGood = zip->closeEntry();
        if (!ok || !crcGood)
            return fail(error, unpacked > limits.maxUnpackedBytes ? QStringLiteral("archive too large")
                                                                  : QStringLiteral("corrupt entry"));
    }
    if (entries == 0)
        return fail(error, QStringLiteral("empty or corrupt archive"));
    return true;
}

bool QZ_ZipStagingUnpacker::swapIn(const QString &staged, const QString &live)
{
    const QString old = live + QStringLiteral(".old");
    removePath(old);
    if ((QFileInfo::exists(live) || QFileInfo(live).isSymLink()) && !QDir().rename(live, old))
        return false;
    if (!QDir().rename(staged, live)) {
        // If nothing was live before, there is no old path and this rename simply fails.
        QDir().rename(old, live);
        return false;
    }
    removePath(old);
    return true;
}
