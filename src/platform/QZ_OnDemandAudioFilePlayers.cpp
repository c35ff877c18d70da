/*
 * Makes file players through a function looked up by name in the sound library; the caller owns
 * each player.
 */
#include "QZ_OnDemandAudioFilePlayers.h"

#include "QZ_SoundLibrary.h"

namespace {
using FilePlayerEntry = QZ_AudioFilePlayer *(*)();
} // namespace

std::unique_ptr<QZ_AudioFilePlayer> QZ_OnDemandAudioFilePlayers::createPlayer()
{
    const auto entry = reinterpret_cast<FilePlayerEntry>(QZ_SoundLibrary::resolve("qz_createMediaFilePlayer"));
    return std::unique_ptr<QZ_AudioFilePlayer>(entry ? entry() : nullptr);
}
