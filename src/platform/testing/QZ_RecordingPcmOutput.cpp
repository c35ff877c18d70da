/*
 * Derives a playback position from a clock: the time played in earlier runs plus the time since
 * the current run began, capped at the length of the samples written.
 */
#include "QZ_RecordingPcmOutput.h"

#include <chrono>

QZ_RecordingPcmOutput::QZ_RecordingPcmOutput(Clock clock, bool hasDevice)
    : mClock(std::move(clock))
    , mHasDevice(hasDevice)
{
    if (!mClock)
        mClock = [] {
            return qint64(std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
}

bool QZ_RecordingPcmOutput::open(int sampleRate, int channels)
{
    mSampleRate = sampleRate;
    mChannels = channels;
    return mHasDevice && sampleRate > 0 && channels > 0;
}

void QZ_RecordingPcmOutput::write(const QByteArray &samples)
{
    // What played before more came is played; the run goes on from now.
    if (mPlaying) {
        // The capped position is saved before the samples grow, or idle time would count as
        // played: with 1 s written and 3 s elapsed, 1 s is kept and the new samples start from
        // there.
        mPlayedBeforeUSecs = processedUSecs();
        mRunStartUSecs = mClock();
    }
    mRecorded += samples;
}

qint64 QZ_RecordingPcmOutput::writtenUSecs() const
{
    // A sample takes two bytes per channel: 192000 bytes in stereo at 48000 Hz make 48000 frames,
    // or 1000000 microseconds.
    const qint64 frames = mChannels > 0 ? mRecorded.size() / (2 * mChannels) : 0;
    return mSampleRate > 0 ? frames * 1000000 / mSampleRate : 0;
}

bool QZ_RecordingPcmOutput::start()
{
    if (!mPlaying) {
        mPlaying = true;
        mRunStartUSecs = mClock();
    }
    return true;
}

void QZ_RecordingPcmOutput::pause()
{
    // The position is read while mPlaying is still set, as the current run is added only then.
    mPlayedBeforeUSecs = processedUSecs();
    mPlaying = false;
}

void QZ_RecordingPcmOutput::stop()
{
    pause();
}

qint64 QZ_RecordingPcmOutput::processedUSecs() const
{
    const qint64 running = mPlaying ? mClock() - mRunStartUSecs : 0;
    return qMin(writtenUSecs(), mPlayedBeforeUSecs + running);
}
