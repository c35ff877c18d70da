#include "QZ_EmoticonPackInstaller.h"

#include "QZ_OnDemandZipReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {
const QStringList kPackFolders{QStringLiteral("upload_files/tracker/"), QStringLiteral("upload_files/mobile/")};
constexpr qint64 kReadChunk = 64 * 1024;

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The entry may be unpacked: a picture in one of the pack's two folders, named without any way
// out of the staging folder.
bool isAllowedEntry(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    if (name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return false;
    const bool inPackFolder = name.startsWith(kPackFolders[0]) || name.startsWith(kPackFolders[1]);
    const QString lower = name.toLower();
    return inPackFolder && (lower.endsWith(QLatin1String(".png")) || lower.endsWith(QLatin1String(".gif")));
}

// Unpacks every entry into staging, within the caps, counting the bytes actually inflated.
bool unpack(const QString &zipPath, const QString &staging, QString *error)
{
    const std::unique_ptr<QZ_ZipReader> zip = QZ_OnDemandZipReader::create();
    if (!zip)
        return fail(error, QStringLiteral("no unzip library"));
    if (!zip->open(zipPath))
        return fail(error, QStringLiteral("not a zip archive"));
    int entries = 0;
    qint64 unpacked = 0;
    while (zip->nextEntry()) {
        if (++entries > QZ_EmoticonPackInstaller::kMaxEntries)
            return fail(error, QStringLiteral("too many entries"));
        QZ_ZipReader::Entry entry;
        if (!zip->entryInfo(&entry))
            return fail(error, QStringLiteral("unreadable entry"));
        const QString &name = entry.name;
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder: made with the files inside it
        if (entry.isLink || !isAllowedEntry(name))
            return fail(error, QStringLiteral("entry refused: %1").arg(name.left(80)));
        const QString target = staging + name;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !zip->openEntry())
            return fail(error, QStringLiteral("entry not unpacked: %1").arg(name.left(80)));
        QFile out(target);
        bool ok = out.open(QIODevice::WriteOnly);
        QByteArray buffer(kReadChunk, Qt::Uninitialized);
        for (int read = 0; ok && (read = zip->read(buffer.data(), unsigned(buffer.size()))) != 0;) {
            unpacked += read;
            ok = read > 0 && unpacked <= QZ_EmoticonPackInstaller::kMaxUnpackedBytes && out.write(buffer.constData(), read) == read;
        }
        const bool crcGood = zip->closeEntry();
        if (!ok || !crcGood)
            return fail(error, unpacked > QZ_EmoticonPackInstaller::kMaxUnpackedBytes ? QStringLiteral("pack too large")
                                                                                       : QStringLiteral("corrupt entry"));
    }
    if (entries == 0)
        return fail(error, QStringLiteral("empty or corrupt archive"));
    return true;
}

// Every file below from, copied to the same relative path below to.
bool copyTree(const QString &from, const QString &to)
{
    bool ok = true;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QDir(from).relativeFilePath(source);
        ok = QDir().mkpath(QFileInfo(target).absolutePath()) && (QFile::exists(target) ? QFile::remove(target) : true)
             && QFile::copy(source, target) && ok;
    }
    return ok;
}

// Puts staged in place of live: the old one is moved aside first and removed once the new one is in.
bool swapIn(const QString &staged, const QString &live)
{
    const QString old = live + QStringLiteral(".old");
    QDir(old).removeRecursively();
    if (QFileInfo::exists(live) && !QDir().rename(live, old))
        return false;
    if (!QDir().rename(staged, live)) {
        QDir().rename(old, live);
        return false;
    }
    QDir(old).removeRecursively();
    return true;
}

QString withoutSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}
} // namespace

bool QZ_EmoticonPackInstaller::install(const QByteArray &archive, const Folders &folders, QString *error)
{
    // Each install stages in a folder of its own, so that nothing of another one can mix in.
    QTemporaryDir stagingDir(folders.documents + QStringLiteral(".emoticon-staging-XXXXXX"));
    if (!stagingDir.isValid())
        return fail(error, QStringLiteral("no staging folder"));
    const QString staging = stagingDir.path() + QLatin1Char('/');
    const QString zipPath = staging + QStringLiteral("emoticon.zip");

    QSaveFile zipFile(zipPath);
    if (!zipFile.open(QIODevice::WriteOnly) || zipFile.write(archive) != archive.size() || !zipFile.commit())
        return fail(error, QStringLiteral("archive not written"));
    const QString unpacked = staging + QStringLiteral("unpacked/");
    if (!QDir().mkpath(unpacked) || !unpack(zipPath, unpacked, error))
        return false;
    QFile::remove(zipPath);

    const QString stagedEmoticons = staging + QStringLiteral("qzEmo/");
    QDir().mkpath(stagedEmoticons);
    for (const QString &folder : kPackFolders) {
        if (!copyTree(unpacked + folder, stagedEmoticons))
            return fail(error, QStringLiteral("pictures not copied"));
    }
    QDir().mkpath(folders.documents + QStringLiteral("upload_files"));
    for (const QString &folder : kPackFolders) {
        QDir().mkpath(unpacked + folder);
        if (!swapIn(withoutSlash(unpacked + folder), withoutSlash(folders.documents + folder)))
            return fail(error, QStringLiteral("pack folders not replaced"));
    }
    // The emoticon folder is the pack the chat uses: it is swapped last, so that any failure
    // before leaves the previous pack whole there.
    if (!swapIn(withoutSlash(stagedEmoticons), withoutSlash(folders.emoticons)))
        return fail(error, QStringLiteral("emoticon folder not replaced"));
    return true;
}
