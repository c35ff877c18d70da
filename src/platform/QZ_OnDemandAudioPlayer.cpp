#include "QZ_OnDemandAudioPlayer.h"

#include "QZ_ModuleLibrary.h"

#include <QDebug>

namespace {
// The one entry point the sound library exports.
using PlayerEntry = QZ_AudioPlayer *(*)();
const QString kLibraryName = QStringLiteral("qz_soundeffect");
} // namespace

QZ_OnDemandAudioPlayer::QZ_OnDemandAudioPlayer() = default;
QZ_OnDemandAudioPlayer::~QZ_OnDemandAudioPlayer() = default;

void QZ_OnDemandAudioPlayer::play(const QString &file, bool loop)
{
    if (!mPlayer) {
        const auto entry = reinterpret_cast<PlayerEntry>(QZ_ModuleLibrary::resolve(
            kLibraryName, QStringLiteral(QZ_SOUNDEFFECT_BUILD_PATH), "qz_createSoundEffectPlayer"));
        // A missing library is reported once, not with every alert.
        static bool warned = false;
        if (!entry) {
            if (!warned)
                qWarning() << "sounds cannot be played without the sound library";
            warned = true;
            return;
        }
        mPlayer.reset(entry());
    }
    mPlayer->play(file, loop);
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

bool QZ_OnDemandAudioPlayer::isLibraryLoaded()
{
    return QZ_ModuleLibrary::isLoaded(kLibraryName);
}
