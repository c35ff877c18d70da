#pragma once

#include "QZ_AudioPlayer.h"
#include "QZ_PcmSinkOutput.h"

#include <QSoundEffect>

// The audio player on QtMultimedia: sound files through the sound effect (uncompressed WAV,
// low latency, looping without a gap), voice messages' samples through the audio sink. Where the
// machine has no sound output, nothing is played.
class QZ_SoundEffectPlayer : public QZ_AudioPlayer {
public:
    void play(const QString &file, bool loop) override;
    void playSamples(const QString &source, const QVector<qint16> &samples, int sampleRate) override;
    void stop() override;
    bool isPlaying() const override;
    void setVolume(float volume) override;

private:
    QSoundEffect mEffect;
    QZ_PcmSinkOutput mVoice;
};
