#include "QZ_SoundEffectPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

void QZ_SoundEffectPlayer::play(const QString &file, bool loop)
{
    mVoice.stop();
    mEffect.stop();
    // Where the machine has no sound output the effect plays to no one: the effect would only
    // complain that there is no device.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    const QUrl source = file.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + file) : QUrl::fromLocalFile(file);
    if (mEffect.source() != source)
        mEffect.setSource(source);
    mEffect.setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
    mEffect.play();
}

void QZ_SoundEffectPlayer::playSamples(const QString &, const QVector<qint16> &samples, int sampleRate)
{
    mEffect.stop();
    mVoice.play(samples, sampleRate);
}

void QZ_SoundEffectPlayer::stop()
{
    mEffect.stop();
    mVoice.stop();
}

bool QZ_SoundEffectPlayer::isPlaying() const
{
    return mEffect.isPlaying() || mVoice.isPlaying();
}

void QZ_SoundEffectPlayer::setVolume(float volume)
{
    mEffect.setVolume(volume);
    mVoice.setVolume(volume);
}

// The entry the application looks up when it plays its first sound.
extern "C" Q_DECL_EXPORT QZ_AudioPlayer *qz_createSoundEffectPlayer()
{
    return new QZ_SoundEffectPlayer;
}
