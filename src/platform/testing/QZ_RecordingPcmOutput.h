#pragma once

#include "QZ_PcmStreamOutput.h"

#include <functional>

// A stream output without a device: it keeps every sample written and plays them on a clock, in
// real time by default or on the virtual time a test gives it. Opening fails when told to (a
// machine without an output).
class QZ_RecordingPcmOutput : public QZ_PcmStreamOutput {
public:
    using Clock = std::function<qint64()>; // microseconds, never going back

    explicit QZ_RecordingPcmOutput(Clock clock = {}, bool hasDevice = true);

    bool open(int sampleRate, int channels) override;
    void write(const QByteArray &samples) override;
    bool start() override;
    void pause() override;
    void stop() override;
    qint64 processedUSecs() const override;
    void setVolume(float volume) override { mVolume = volume; }

    const QByteArray &recorded() const { return mRecorded; }
    bool isPlaying() const { return mPlaying; }
    float volume() const { return mVolume; }

private:
    qint64 writtenUSecs() const;

    Clock mClock;
    bool mHasDevice;
    int mSampleRate = 0;
    int mChannels = 0;
    QByteArray mRecorded;
    bool mPlaying = false;
    float mVolume = 1.0f;
    qint64 mPlayedBeforeUSecs = 0; // played before the current run
    qint64 mRunStartUSecs = 0;     // clock at the current run's start
};
