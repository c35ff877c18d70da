#pragma once

#include "QZ_AudioPlayer.h"

#include <QSoundEffect>

// The audio player on QtMultimedia's sound effect: uncompressed WAV files, played with low
// latency, looping without a gap.
class QZ_SoundEffectPlayer : public QZ_AudioPlayer {
public:
    void play(const QString &file, bool loop) override;
    void stop() override;
    bool isPlaying() const override;

private:
    QSoundEffect mEffect;
};
