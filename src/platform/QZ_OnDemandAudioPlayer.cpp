/*
 * Forwards sounds to a player that the sound library makes for the first one. Only play and
 * playSamples go through loadPlayer; the other calls never load the library and act on a player
 * that already exists.
 */
#include "QZ_OnDemandAudioPlayer.h"

#include "QZ_SoundLibrary.h"

namespace {
using SoundPlayerEntry = QZ_AudioPlayer *(*)();
} // namespace

QZ_OnDemandAudioPlayer::QZ_OnDemandAudioPlayer() = default;
QZ_OnDemandAudioPlayer::~QZ_OnDemandAudioPlayer() = default;

bool QZ_OnDemandAudioPlayer::loadPlayer()
{
    if (mPlayer)
        return true;
    const auto entry = reinterpret_cast<SoundPlayerEntry>(QZ_SoundLibrary::resolve("qz_createSoundEffectPlayer"));
    // The failure is not remembered here, so the next sound asks for the entry again.
    if (!entry)
        return false;
    mPlayer.reset(entry());
    // Passes on a volume set before the player existed: after setVolume(0.3f), the first sound
    // plays at 0.3.
    mPlayer->setVolume(mVolume);
    return true;
}

void QZ_OnDemandAudioPlayer::play(const QString &file, bool loop)
{
    if (loadPlayer())
        mPlayer->play(file, loop);
}

void QZ_OnDemandAudioPlayer::playSamples(const QString &source, const QVector<qint16> &samples, int sampleRate)
{
    if (loadPlayer())
        mPlayer->playSamples(source, samples, sampleRate);
}

void QZ_OnDemandAudioPlayer::stop()
{
    if (mPlayer)
        mPlayer->stop();
}

bool QZ_OnDemandAudioPlayer::isPlaying() const
{
    return mPlayer && mPlayer->isPlaying();
}

void QZ_OnDemandAudioPlayer::setVolume(float volume)
{
    mVolume = volume;
    if (mPlayer)
        mPlayer->setVolume(volume);
}

bool QZ_OnDemandAudioPlayer::isLibraryLoaded()
{
    return QZ_SoundLibrary::isLoaded();
}
