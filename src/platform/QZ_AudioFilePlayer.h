#pragma once

#include "QZ_PortSlot.h"

#include <QString>
#include <functional>
#include <memory>

// One sound file played on its own, beside the application's player and beside other file
// players (a voice tip over looping music), that says when it has played to its end. It plays at
// the application's volume and follows it as it changes, unless made at a fixed level. The end is
// reported on the thread that started it, never inside play() and never after stop() or the
// player's destruction. Header-only: the sound library, loaded at run time, implements it.
class QZ_AudioFilePlayer {
public:
    // Whether the file played to its end (false: it could not be decoded or played).
    using Finished = std::function<void(bool successfully)>;

    virtual ~QZ_AudioFilePlayer() = default;
    // Starts the file from its beginning, replacing what this player played; a looping file never
    // ends. False when the file does not exist (nothing plays and nothing is reported).
    virtual bool play(const QString &file, bool loop, Finished finished) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual void setVolume(float volume) = 0;

    // A new player from the installed source, at the application's volume and following it;
    // without a source, a player that plays nothing and never ends.
    static std::unique_ptr<QZ_AudioFilePlayer> create();
    // A player that keeps the given level whatever the application's volume does.
    static std::unique_ptr<QZ_AudioFilePlayer> createAtFixedVolume(float volume);
};

// Where file players come from: the sound library in the application, doubles in tests.
class QZ_AudioFilePlayerSource : public QZ_PortSlot<QZ_AudioFilePlayerSource> {
public:
    virtual ~QZ_AudioFilePlayerSource() = default;
    // nullptr when there is none to be had.
    virtual std::unique_ptr<QZ_AudioFilePlayer> createPlayer() = 0;
};
