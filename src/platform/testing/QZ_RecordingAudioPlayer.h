#pragma once

#include "QZ_AudioPlayer.h"
#include "QZ_Timing.h"

#include <QObject>
#include <QStringList>

// An audio player that plays nothing and remembers what it was asked: "play:<file>",
// "loop:<file>", "voice:<source>" or "stop". A voice ends by itself after its samples' duration
// (on virtual time in tests); a file plays until stopped.
class QZ_RecordingAudioPlayer : public QZ_AudioPlayer {
public:
    QStringList calls;

    void play(const QString &file, bool loop) override
    {
        calls << (loop ? QStringLiteral("loop:") : QStringLiteral("play:")) + file;
        start();
    }
    void playSamples(const QString &source, const QVector<qint16> &samples, int sampleRate) override
    {
        calls << QStringLiteral("voice:") + source;
        const int playing = start();
        QZ_Timing::singleShot(samples.size() * 1000LL / qMax(1, sampleRate), &mClock, [this, playing] {
            if (mPlaying == playing)
                mPlaying = 0;
        });
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        mPlaying = 0;
    }
    bool isPlaying() const override { return mPlaying != 0; }
    void clear()
    {
        calls.clear();
        mPlaying = 0;
    }

private:
    // Each sound's number, so that the end of a replaced voice leaves its successor playing.
    int start() { return mPlaying = ++mStarted; }

    QObject mClock;
    int mStarted = 0;
    int mPlaying = 0;
};
