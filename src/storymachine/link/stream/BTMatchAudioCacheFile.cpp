/*
 * Keeps a story's bytes on disk between plays. begin settles the path and hands back the bytes
 * already held, append extends that same file, and close followed by markComplete turns it into
 * the complete one. All steps share mPath: empty means nothing is cached, and its ending alone
 * tells a complete file from a partial one.
 */
#include "BTMatchAudioCacheFile.h"

#include "AudioStoryDownload.h"
#include "QZ_KeptFile.h"
#include "QZ_WebImageCache.h"

#include <QDir>
#include <QFileInfo>

QString BTMatchAudioCacheFile::cacheFolder()
{
    return QZ_WebImageCache::shared().folder() + QStringLiteral("/audio");
}

QString BTMatchAudioCacheFile::cacheFileName(const BTNetAudioData &audio, QZ_Reachability::NetworkKind network)
{
    using Kind = QZ_Reachability::NetworkKind;
    if (audio.audioType == BTNetAudioData::MatchAudio)
        return QStringLiteral("matchAudio_%1.mp3").arg(audio.audioId);
    if (audio.audioType != BTNetAudioData::HotAudio || network == Kind::None)
        return {};
    // A wired or unknown link is as good as WiFi; the low-rate copy is the cellular one.
    return network == Kind::Cellular ? QStringLiteral("hotAudio_low_%1.mp3").arg(audio.audioId)
                                     : QStringLiteral("hotAudio_%1.mp3").arg(audio.audioId);
}

// Works on a bare name or a full path: "matchAudio_7.mp3" becomes "matchAudio_7_complete.mp3".
QString BTMatchAudioCacheFile::completeFileName(const QString &partialName)
{
    QString name = partialName;
    name.remove(QStringLiteral(".mp3"));
    return name + kComplete;
}

QString BTMatchAudioCacheFile::partialPath(const BTNetAudioData &audio)
{
    const QString name = cacheFileName(audio, QZ_Reachability::shared()->networkKind());
    return name.isEmpty() ? QString() : cacheFolder() + QLatin1Char('/') + name;
}

QString BTMatchAudioCacheFile::savePath(const BTNetAudioData &audio)
{
    const QString partial = partialPath(audio);
    if (partial.isEmpty())
        return {};
    const QString complete = completeFileName(partial);
    return QFileInfo::exists(complete) ? complete : partial;
}

QByteArray BTMatchAudioCacheFile::begin(const BTNetAudioData &audio)
{
    mFile.close();
    // Kept so that hasCompleteFile goes on checking the same name if the network kind changes
    // after this call.
    mPartialPath = partialPath(audio);
    // A file over the bound comes from a host that sent more than a story: it is never read whole.
    if (!mPartialPath.isEmpty()) {
        for (const QString &path : {mPartialPath, completeFileName(mPartialPath)}) {
            // A missing file has size 0 here, so it passes.
            if (QFileInfo(path).size() > AudioStoryDownload::kMaxStoryBytes)
                QFile::remove(path);
        }
    }
    mPath = savePath(audio);
    if (mPath.isEmpty())
        return {};
    QFile file(mPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool BTMatchAudioCacheFile::hasCompleteFile(const BTNetAudioData &audio) const
{
    const QString partial = mPartialPath.isEmpty() ? partialPath(audio) : mPartialPath;
    return !partial.isEmpty() && QFileInfo::exists(completeFileName(partial));
}

void BTMatchAudioCacheFile::append(const QByteArray &bytes, bool fromStart, qint64 heldBefore)
{
    // After drop the path is empty, so the story's later bytes are ignored here while playback
    // goes on from memory.
    if (mPath.isEmpty() || isComplete())
        return;
    // An open file would skip the block below, and with it the truncation.
    if (fromStart)
        mFile.close();
    if (!mFile.isOpen()) {
        QDir().mkpath(QFileInfo(mPath).absolutePath());
        mFile.setFileName(mPath);
        const QIODevice::OpenMode mode = fromStart ? QIODevice::Truncate : QIODevice::Append;
        // The size check keeps the offsets true: with 1000 bytes on disk and 800 held by the
        // player, byte 800 would land at 1000. After a truncation both must be 0.
        if (!mFile.open(QIODevice::WriteOnly | mode) || mFile.size() != heldBefore) {
            drop();
            return;
        }
    }
    if (!QZ_KeptFile::append(mFile, bytes))
        drop();
}

void BTMatchAudioCacheFile::drop()
{
    mFile.close();
    QFile::remove(mPath);
    mPath.clear();
}

bool BTMatchAudioCacheFile::close()
{
    if (!mFile.isOpen())
        return false;
    const bool kept = mFile.flush() && mFile.size() > 0;
    mFile.close();
    return kept;
}

bool BTMatchAudioCacheFile::markComplete(qint64 length)
{
    if (mPath.isEmpty() || isComplete() || !QFileInfo::exists(mPath))
        return false;
    // Complete by its bytes alone, whatever network the name was made on.
    if (length < 1 || QFileInfo(mPath).size() < length)
        return false;
    const QString complete = completeFileName(mPath);
    // QFile::rename does not overwrite, so an older complete file has to go first.
    QFile::remove(complete);
    if (!QFile::rename(mPath, complete))
        return false;
    // From here isComplete is true, so append and discard leave the finished file alone.
    mPath = complete;
    return true;
}

void BTMatchAudioCacheFile::discard()
{
    mFile.close();
    if (!mPath.isEmpty() && !isComplete())
        QFile::remove(mPath);
}
