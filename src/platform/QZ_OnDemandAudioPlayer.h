#pragma once

#include "QZ_AudioPlayer.h"

#include <memory>

// The application's audio player: QtMultimedia's sound effect, which lives in a library of its own
// (qz_soundeffect beside qzwatch) that this player loads with the first sound, so start-up never
// pays for QtMultimedia. Without that library every sound is dropped with one warning.
class QZ_OnDemandAudioPlayer : public QZ_AudioPlayer {
public:
    QZ_OnDemandAudioPlayer();
    ~QZ_OnDemandAudioPlayer() override;

    void play(const QString &file, bool loop) override;
    void playSamples(const QString &source, const QVector<qint16> &samples, int sampleRate) override;
    void stop() override;
    bool isPlaying() const override;
    void setVolume(float volume) override;

    // Whether the sound library has been loaded in this process.
    static bool isLibraryLoaded();

private:
    bool loadPlayer();

    std::unique_ptr<QZ_AudioPlayer> mPlayer;
    float mVolume = 1.0f;
};
