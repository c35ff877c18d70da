#pragma once

#include "QZ_AudioPlayer.h"

#include <QStringList>

// An audio player that plays nothing and remembers what it was asked: "play:<file>",
// "loop:<file>" or "stop".
class QZ_RecordingAudioPlayer : public QZ_AudioPlayer {
public:
    QStringList calls;

    void play(const QString &file, bool loop) override
    {
        calls << (loop ? QStringLiteral("loop:") : QStringLiteral("play:")) + file;
        mPlaying = true;
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        mPlaying = false;
    }
    bool isPlaying() const override { return mPlaying; }
    void clear()
    {
        calls.clear();
        mPlaying = false;
    }

private:
    bool mPlaying = false;
};
