#pragma once

#include "QZ_AudioFilePlayer.h"

// File players from the sound library (qz_soundeffect: QtMultimedia's media player), loaded with
// the first one asked for; without the library there are none.
class QZ_OnDemandAudioFilePlayers : public QZ_AudioFilePlayerSource {
public:
    std::unique_ptr<QZ_AudioFilePlayer> createPlayer() override;
};
