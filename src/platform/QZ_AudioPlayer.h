#pragma once

#include <QString>

// Plays one sound file at a time, once or looping until stopped. The application installs its
// player at start-up (QZ_OnDemandAudioPlayer); until one is installed nothing is heard.
class QZ_AudioPlayer {
public:
    virtual ~QZ_AudioPlayer() = default;

    // A file path or a resource (":/sounds/alert.wav"); a new sound replaces the one playing.
    virtual void play(const QString &file, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    static QZ_AudioPlayer &instance();
    // Installs a player (not owned); nullptr returns to silence.
    static void setInstance(QZ_AudioPlayer *player);
};
