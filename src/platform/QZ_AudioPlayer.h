#pragma once

#include <QString>
#include <QVector>

#include <functional>

// Plays one sound at a time: a file once or looping until stopped, or a voice message's samples.
// The application installs its player at start-up (QZ_OnDemandAudioPlayer); until one is
// installed nothing is heard.
class QZ_AudioPlayer {
public:
    virtual ~QZ_AudioPlayer() = default;

    // A file path or a resource (":/sounds/alert.wav"); a new sound replaces the one playing.
    virtual void play(const QString &file, bool loop) = 0;
    // Plays mono 16-bit samples once (a voice message read from source), replacing whatever
    // plays. A machine without an audio output that takes them plays nothing and says so once.
    virtual void playSamples(const QString &source, const QVector<qint16> &samples, int sampleRate) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // The level (0..1) every sound of this player plays at; a player that cannot set one ignores it.
    virtual void setVolume(float volume) { Q_UNUSED(volume) }

    static QZ_AudioPlayer &instance();
    // Installs a player (not owned); nullptr returns to silence.
    static void setInstance(QZ_AudioPlayer *player);

    // The application's one volume (0..1, 1 at start), applied to the installed player and to
    // whichever is installed later.
    static float applicationVolume();
    static void setApplicationVolume(float volume);
    // Players running beside this one (file and stream players) follow the volume while it
    // changes: the follower hears each new level on the thread that sets it, until removed.
    static void addVolumeFollower(const void *key, std::function<void(float)> follow);
    static void removeVolumeFollower(const void *key);
};
