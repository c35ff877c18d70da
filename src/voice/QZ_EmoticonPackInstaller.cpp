#include "QZ_EmoticonPackInstaller.h"

#include "QZ_KeptFile.h"
#include "QZ_ZipStagingUnpacker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
const QStringList kPackFolders{QStringLiteral("upload_files/tracker/"), QStringLiteral("upload_files/mobile/")};

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The entry may be unpacked: a picture in one of the pack's two folders.
bool isAllowedEntry(const QString &name)
{
    const bool inPackFolder = name.startsWith(kPackFolders[0]) || name.startsWith(kPackFolders[1]);
    const QString lower = name.toLower();
    return inPackFolder && (lower.endsWith(QLatin1String(".png")) || lower.endsWith(QLatin1String(".gif")));
}

bool unpack(const QString &zipPath, const QString &staging, QString *error)
{
    return QZ_ZipStagingUnpacker::unpack(zipPath, staging, isAllowedEntry,
                                         {QZ_EmoticonPackInstaller::kMaxEntries, QZ_EmoticonPackInstaller::kMaxUnpackedBytes},
                                         error);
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

// Installs run one at a time: a staging folder still there is what an install cut short by the
// application's end left behind.
void removeLeftStaging(const QString &documents)
{
    const QDir folder(documents);
    for (const QString &name :
         folder.entryList({QStringLiteral(".emoticon-staging-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(folder.filePath(name)).removeRecursively();
}

QString withoutSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}
} // namespace

bool QZ_EmoticonPackInstaller::install(const QByteArray &archive, const Folders &folders, QString *error)
{
    removeLeftStaging(folders.documents);
    // Each install stages in a folder of its own, so that nothing of another one can mix in.
    QTemporaryDir stagingDir(folders.documents + QStringLiteral(".emoticon-staging-XXXXXX"));
    if (!stagingDir.isValid())
        return fail(error, QStringLiteral("no staging folder"));
    const QString staging = stagingDir.path() + QLatin1Char('/');
    const QString zipPath = staging + QStringLiteral("emoticon.zip");

    if (!QZ_KeptFile::write(zipPath, archive))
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
        if (!QZ_ZipStagingUnpacker::swapIn(withoutSlash(unpacked + folder), withoutSlash(folders.documents + folder)))
            return fail(error, QStringLiteral("pack folders not replaced"));
    }
    // The emoticon folder is the pack the chat uses: it is swapped last, so that any failure
    // before leaves the previous pack whole there.
    if (!QZ_ZipStagingUnpacker::swapIn(withoutSlash(stagedEmoticons), withoutSlash(folders.emoticons)))
        return fail(error, QStringLiteral("emoticon folder not replaced"));
    return true;
}
