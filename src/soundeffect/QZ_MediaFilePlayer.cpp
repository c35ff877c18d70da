#include "QZ_MediaFilePlayer.h"

#include <QFileInfo>
#include <QUrl>

QZ_MediaFilePlayer::QZ_MediaFilePlayer()
{
    mPlayer.setAudioOutput(&mOutput);
    QObject::connect(&mPlayer, &QMediaPlayer::mediaStatusChanged, &mPlayer, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && !mLoop)
            report(true);
        else if (status == QMediaPlayer::InvalidMedia)
            report(false);
    });
    QObject::connect(&mPlayer, &QMediaPlayer::errorOccurred, &mPlayer, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            report(false);
    });
}

QZ_MediaFilePlayer::~QZ_MediaFilePlayer()
{
    mFinished = nullptr;
    mPlayer.stop();
}

bool QZ_MediaFilePlayer::play(const QString &file, bool loop, Finished finished)
{
    stop();
    if (!QFileInfo(file).isFile())
        return false;
    mLoop = loop;
    mFinished = std::move(finished);
    mPlayer.setLoops(loop ? int(QMediaPlayer::Infinite) : 1);
    mPlayer.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    mPlayer.play();
    return true;
}

void QZ_MediaFilePlayer::report(bool successfully)
{
    // Once per play; the handler may start this player again or destroy it.
    Finished finished = std::move(mFinished);
    mFinished = nullptr;
    if (finished)
        finished(successfully);
}

void QZ_MediaFilePlayer::stop()
{
    mFinished = nullptr;
    mPlayer.stop();
}

bool QZ_MediaFilePlayer::isPlaying() const
{
    return mPlayer.playbackState() == QMediaPlayer::PlayingState;
}

void QZ_MediaFilePlayer::setVolume(float volume)
{
    mOutput.setVolume(volume);
}

// The entry the application looks up for each file player.
extern "C" Q_DECL_EXPORT QZ_AudioFilePlayer *qz_createMediaFilePlayer()
{
    return new QZ_MediaFilePlayer;
}
