/*
 * Imitates file playback with a single-shot timer in place of sound. play logs the call and,
 * unless looping, starts the timer, whose timeout goes to finishNow. A non-empty mFile means
 * playing; stop and finishNow both clear it.
 */
#include "QZ_VirtualAudioFilePlayers.h"

QZ_VirtualAudioFilePlayer::QZ_VirtualAudioFilePlayer(QZ_VirtualAudioFilePlayers *source) : mSource(source)
{
    mEnd.setSingleShot(true);
    connect(&mEnd, &QZ_Timer::timeout, this, [this] { finishNow(true); });
}

QZ_VirtualAudioFilePlayer::~QZ_VirtualAudioFilePlayer()
{
    mFinished = nullptr;
    stop();
}

bool QZ_VirtualAudioFilePlayer::play(const QString &file, bool loop, Finished finished)
{
    // The previous file ends without its callback, even if the new one does not exist.
    stop();
    if (!QFileInfo(file).isFile())
        return false;
    const QString name = QFileInfo(file).fileName();
    if (mSource)
        mSource->calls << (loop ? QStringLiteral("loop:") : QStringLiteral("play:")) + name;
    mFile = file;
    mLoop = loop;
    mFinished = std::move(finished);
    if (!loop)
        mEnd.start(mSource ? mSource->durations.value(name, QZ_VirtualAudioFilePlayers::kDefaultMsecs)
                           : QZ_VirtualAudioFilePlayers::kDefaultMsecs);
    return true;
}

void QZ_VirtualAudioFilePlayer::stop()
{
    mEnd.stop();
    mFinished = nullptr;
    if (mFile.isEmpty())
        return;
    if (mSource)
        mSource->calls << QStringLiteral("stop:") + QFileInfo(mFile).fileName();
    mFile.clear();
}

void QZ_VirtualAudioFilePlayer::finishNow(bool successfully)
{
    if (mFile.isEmpty())
        return;
    mEnd.stop();
    mFile.clear();
    // The state is cleared and the callback moved out before it runs, so it may call play for the
    // next file.
    Finished finished = std::move(mFinished);
    mFinished = nullptr;
    if (finished)
        finished(successfully);
}
