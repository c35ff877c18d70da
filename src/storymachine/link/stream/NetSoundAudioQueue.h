#pragma once

#include "NetSoundByteSource.h"
#include "QZ_StreamAudioBackend.h"

#include <QList>

#include <functional>
#include <memory>

// The player's output queue: buffers of MP3 packets go to the stream codec and its samples to the
// output; a buffer counts as played once the output's clock has passed its end. Lives on the
// player's thread. Stopping plays every buffer out at once and ends the session; the next buffer
// begins a new one at time 0 (a seek).
class NetSoundAudioQueue {
public:
    struct Events {
        std::function<void(int index)> bufferPlayed;
        std::function<void()> runningChanged;
        std::function<void()> decodeFailed;
    };
    static constexpr int kMaxChannels = 2;

    NetSoundAudioQueue(QZ_StreamAudioBackend &backend, int sampleRate, int channels, float volume, Events events);
    ~NetSoundAudioQueue();

    // False when there is no codec or no output (the queue cannot be made).
    bool enqueue(int index, const QByteArray &packets, double duration);
    // Begins or resumes the output; false when it refuses.
    bool start();
    void pause();
    void stop();
    // The level of this session and the next.
    void setVolume(float volume);
    // Once a feed tick: reports played buffers, a codec failure and a change of running.
    void poll();

    bool isRunning() const { return mRunning; }
    // Seconds played in this session.
    double currentTime() const;
    // Levels in decibels of the samples last decoded (0 full scale, -160 silence).
    float peakPower(int channel) const;
    float averagePower(int channel) const;

private:
    struct Queued {
        int index;
        double end; // seconds of the session at which it has been played
    };
    bool openSession();
    void takeSamples(const QZ_PcmBlock &block);
    void playOut();

    QZ_StreamAudioBackend &mBackend;
    int mSampleRate;
    int mChannels;
    float mVolume;
    Events mEvents;
    // One session: the codec reads the source; destroyed codec first.
    std::unique_ptr<NetSoundByteSource> mSource;
    std::unique_ptr<QZ_PcmStreamOutput> mOutput;
    std::unique_ptr<QZ_Mp3StreamDecoder> mDecoder;
    QList<Queued> mQueued;
    double mEnqueuedSeconds = 0;
    double mWrittenSeconds = 0;
    double mClockShift = 0; // added to the output's clock when its tail was played out
    bool mRunning = false;
    bool mReportedRunning = false;
    bool mPaused = false;
    bool mSamplesCame = false;
    bool mDecodeFailed = false; // reported at the next poll, out of the codec's own call
    int mQuietTicks = 0;
    float mPeak[kMaxChannels] = {-160, -160};
    float mAverage[kMaxChannels] = {-160, -160};
};
