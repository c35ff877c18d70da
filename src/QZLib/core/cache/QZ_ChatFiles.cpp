/*
 * Gives out the chat folders and removes recordings and pictures in step with the stored messages
 * that name them. The installed message store supplies the file names, and the device list
 * supplies the ids that narrow a removal to one watch. File and row removals are tried
 * independently, so a failure in one does not hold back the other.
 */
#include "QZ_ChatFiles.h"

#include "QZ_ChatFolders.h"
#include "QZ_ChatRecordStore.h"
#include "QZ_DeviceListStore.h"
#include "QZ_FolderFile.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
using QZ_SocketKeys::kImei;
using QZ_SocketKeys::kWearID;

// Every file is tried; true when each one went.
bool removeFilesOf(const QString &folder, const QStringList &names)
{
    bool gone = true;
    // The removal stands to the left of &&, so it still runs after an earlier file has failed; the
    // other way round, the first failure would skip the rest.
    for (const QString &name : names)
        gone = QZ_FolderFile::remove(folder, name) && gone;
    return gone;
}
} // namespace

QString QZ_ChatFiles::voicePath()
{
    return QZ_ChatFolders::voice();
}

QString QZ_ChatFiles::photoPath()
{
    return QZ_ChatFolders::photo();
}

QString QZ_ChatFiles::emoticonPath()
{
    return QZ_ChatFolders::emoticon();
}

QStringList QZ_ChatFiles::emoticonFileNames()
{
    const QDir folder(emoticonPath());
    QStringList names;
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Names keep their subfolder: a picture smile.png in the subfolder faces is listed as
        // "faces/smile.png".
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".png")))
            names << folder.relativeFilePath(path);
    }
    return names;
}

bool QZ_ChatFiles::deleteVoice(const QString &voiceId) const
{
    const QVariantMap current = mDevices.current();
    const QString wearId = QZ_WearerKey::keyOf(current.value(kWearID));
    const QString imei = QZ_WearerKey::keyOf(current.value(kImei));
    QZ_ChatRecordStore *records = QZ_ChatRecordStore::installed();
    if (!records)
        return false;
    // The names are asked for while the row still exists, because the store finds them through the
    // message.
    const bool filesGone = removeFilesOf(voicePath(), records->voiceFilesOfMessage(wearId, imei, voiceId));
    const bool rowGone = records->removeMessage(voiceId);
    return filesGone && rowGone;
}

bool QZ_ChatFiles::clearWatch(const QString &imei) const
{
    const QString wearId = imei.isEmpty() ? QString() : QZ_WearerKey::keyOf(mDevices.findByImei(imei).value(kWearID));
    QZ_ChatRecordStore *records = QZ_ChatRecordStore::installed();
    if (!records)
        return true;
    const bool filesGone = removeFilesOf(voicePath(), records->voiceFilesOfWatch(wearId, imei));
    // The result is not passed on: it is false when no row went, as for a watch that has no
    // messages.
    records->removeWatchMessages(imei);
    return filesGone;
}

int QZ_ChatFiles::removeUnnamedPhotos()
{
    QZ_ChatRecordStore *records = QZ_ChatRecordStore::installed();
    if (!records)
        return 0;
    // Messages that cannot be read name nothing for sure: every picture stays.
    const std::optional<QSet<QString>> named = records->fileNamesOfAllMessages();
    if (!named)
        return 0;
    int removed = 0;
    const QString folder = photoPath();
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Only pictures that really went are counted; one that cannot be removed is left out of
        // the total.
        if (!named->contains(name) && QZ_FolderFile::remove(folder, name))
            ++removed;
    }
    return removed;
}

bool QZ_ChatFiles::clearAll()
{
    bool ok = true;
    // Links are removed as links; nothing outside the folder is followed.
    QDirIterator it(voicePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Real folders stay in place while the walk goes on to the files inside them.
        if (info.isDir() && !info.isSymLink())
            continue;
        ok = QFile::remove(path) && ok;
    }
    QZ_ChatRecordStore *records = QZ_ChatRecordStore::installed();
    // The rows are removed before ok is looked at, so a stubborn file does not keep them. Without
    // a store the answer is false, although the files have already been handled.
    return records && records->removeAllMessages() && ok;
}
