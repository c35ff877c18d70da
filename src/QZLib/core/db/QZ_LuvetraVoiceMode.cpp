/*
 * Checks and joins a message that arrives in segments, and removes the files a message owns. The
 * received map is held against the length expected at each index, and a message is finished when
 * that comparison finds nothing lost. Joining makes no such check and skips gaps silently, so
 * completeness has to be asked first.
 */
#include "QZ_LuvetraVoiceMode.h"

#include "QZ_ChatFolders.h"
#include "QZ_FolderFile.h"

#include <QFileInfo>
#include <QStringList>

#include <cstring>

qint64 QZ_LuvetraVoiceMode::expectedSegmentSize(qint64 index) const
{
    if (index < voiceSegment - 1)
        return kSegmentSize;
    // The last segment carries what the full ones leave: 25000 bytes in 3 segments give 25000 -
    // 20480 = 4520. A rest outside 1 to 10240 means size and count disagree; a full segment is
    // expected then.
    const qint64 rest = dataSize - (voiceSegment - 1) * kSegmentSize;
    return rest > 0 && rest <= kSegmentSize ? rest : kSegmentSize;
}

QString QZ_LuvetraVoiceMode::lostVoiceSegment() const
{
    QStringList missing;
    for (qint64 index = 0; index < voiceSegment; ++index) {
        const auto found = voiceSegmentDic.constFind(index);
        if (found == voiceSegmentDic.cend() || found->size() != expectedSegmentSize(index))
            missing << QString::number(index);
    }
    return missing.join(QLatin1Char('-'));
}

bool QZ_LuvetraVoiceMode::isReceiveFinished() const
{
    // A negative count would also yield an empty list, so it is ruled out here; 0 segments count
    // as finished.
    return voiceSegment >= 0 && lostVoiceSegment().isEmpty();
}

QByteArray QZ_LuvetraVoiceMode::combineVoiceData() const
{
    // The map holds its segments in index order: one walk over them, without a look-up per index.
    const auto begin = voiceSegmentDic.lowerBound(0);
    // For a negative count lowerBound could land before begin, and the walk would never meet its
    // end.
    const auto end = voiceSegment > 0 ? voiceSegmentDic.lowerBound(voiceSegment) : begin;
    qsizetype size = 0;
    for (auto segment = begin; segment != end; ++segment)
        size += segment->size();
    QByteArray joined(size, Qt::Uninitialized);
    char *at = joined.data();
    for (auto segment = begin; segment != end; ++segment) {
        std::memcpy(at, segment->constData(), size_t(segment->size()));
        at += segment->size();
    }
    return joined;
}

void QZ_LuvetraVoiceMode::deleteLocalAudioFile() const
{
    if (mSourceType == QLatin1String("DF")) {
        const QString folder = QZ_ChatFolders::voice();
        QZ_FolderFile::remove(folder, mVoiceAmrPath);
        QZ_FolderFile::remove(folder, mVoiceWavPath);
    } else if (mSourceType == QLatin1String("DI") || (mSourceType == QLatin1String("EI") && mIsRecieved)) {
        QZ_FolderFile::remove(QZ_ChatFolders::photo(), mVoiceAmrPath);
    }
}

bool QZ_LuvetraVoiceMode::deleteWithContentPath(const QString &path)
{
    const QFileInfo info(path);
    return QZ_FolderFile::remove(info.absolutePath() + QLatin1Char('/'), info.fileName());
}
