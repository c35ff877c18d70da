/*
 * Plays one sound file at a time, through a QMediaPlayer or, when there is no audio output,
 * through a silent playback that only lets the time pass. play() ends whatever ran before, keeps
 * the loop flag and the handler, then takes one of the two paths. Both lead to report(), which
 * hands the outcome to the kept handler. stop() drops that handler first, so a play that is
 * stopped reports nothing.
 */
#include "QZ_MediaFilePlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QUrl>

QZ_MediaFilePlayer::QZ_MediaFilePlayer() = default;

QZ_MediaFilePlayer::~QZ_MediaFilePlayer()
{
    // Cleared before the stops, so that a signal raised while stopping finds no handler to call.
    mFinished = nullptr;
    mSilent.stop();
    if (mPlayer)
        mPlayer->stop();
}

QMediaPlayer &QZ_MediaFilePlayer::mediaPlayer()
{
    if (mPlayer)
        return *mPlayer;
    mOutput = std::make_unique<QAudioOutput>();
    // A volume set before the first play was only kept in mVolume, so the new output gets it here.
    mOutput->setVolume(mVolume);
    mPlayer = std::make_unique<QMediaPlayer>();
    mPlayer->setAudioOutput(mOutput.get());
    QMediaPlayer *player = mPlayer.get();
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this](QMediaPlayer::MediaStatus status) {
        // One bad file can raise both InvalidMedia and an error; report() empties the handler, so
        // only the first of them reaches the caller.
        if (status == QMediaPlayer::EndOfMedia && !mLoop)
            report(true);
        else if (status == QMediaPlayer::InvalidMedia)
            report(false);
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            report(false);
    });
    return *mPlayer;
}

bool QZ_MediaFilePlayer::play(const QString &file, bool loop, Finished finished)
{
    stop();
    // A missing file or a directory fails by the return value alone: the handler is not kept yet
    // and is not called.
    if (!QFileInfo(file).isFile())
        return false;
    mLoop = loop;
    mFinished = std::move(finished);
    // A sound of the application's resources (":/...") is read from there.
    const bool resource = file.startsWith(QLatin1Char(':'));
    const QString path = resource ? file : QFileInfo(file).absoluteFilePath();
    if (QMediaDevices::audioOutputs().isEmpty()) {
        mSilent.start(path, loop, [this](bool successfully) { report(successfully); });
        return true;
    }
    QMediaPlayer &player = mediaPlayer();
    player.setLoops(loop ? int(QMediaPlayer::Infinite) : 1);
    // ":/a.mp3" becomes the URL "qrc:/a.mp3".
    player.setSource(resource ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path));
    player.play();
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
    mSilent.stop();
    if (mPlayer)
        mPlayer->stop();
}

bool QZ_MediaFilePlayer::isPlaying() const
{
    return (mPlayer && mPlayer->playbackState() == QMediaPlayer::PlayingState) || mSilent.isPlaying();
}

void QZ_MediaFilePlayer::setVolume(float volume)
{
    mVolume = volume;
    if (mOutput)
        mOutput->setVolume(volume);
}

// The entry the application looks up for each file player.
extern "C" Q_DECL_EXPORT QZ_AudioFilePlayer *qz_createMediaFilePlayer()
{
    return new QZ_MediaFilePlayer;
}
