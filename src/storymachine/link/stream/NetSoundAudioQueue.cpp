/*
 * Plays numbered buffers of MP3 packets through a decoder and an output, and reports when each has
 * been heard. enqueue() opens a session when none is open, notes the buffer's end time and hands
 * its bytes to the source the decoder reads; decoded samples come back through takeSamples() and
 * go to the output. poll() compares the output's clock with the noted end times and raises the
 * events, so it has to be called regularly. stop() reports the remaining buffers itself and closes
 * the session.
 */
#include "NetSoundAudioQueue.h"

#include <cmath>
#include <utility>

namespace {
constexpr float kSilence = -160.0f;
// Ticks of 10 ms with the output played dry and the codec silent: what is still queued never
// comes out (a codec holds the last frame until an end that is never announced), so it counts as
// played.
constexpr int kTailTicks = 50;

float decibels(double level)
{
    // Full scale 1.0 gives 0 dB and 0.5 about -6; level 0 has no logarithm and takes the floor.
    return level > 0 ? float(qMax(double(kSilence), 20.0 * std::log10(level))) : kSilence;
}
} // namespace

NetSoundAudioQueue::NetSoundAudioQueue(QZ_StreamAudioBackend &backend, int sampleRate, int channels, float volume,
                                       Events events)
    : mBackend(backend)
    , mSampleRate(sampleRate)
    , mChannels(channels)
    , mVolume(volume)
    , mEvents(std::move(events))
{
}

NetSoundAudioQueue::~NetSoundAudioQueue()
{
    // The decoder goes first because it reads mSource and calls back into this object.
    mDecoder.reset();
    if (mOutput)
        mOutput->stop();
}

bool NetSoundAudioQueue::openSession()
{
    mOutput = mBackend.createOutput();
    if (!mOutput || !mOutput->open(mSampleRate, mChannels)) {
        // Without an output the session counts as not open, so the next enqueue() or start() tries
        // again.
        mOutput.reset();
        return false;
    }
    mOutput->setVolume(mVolume);
    mDecoder = mBackend.createDecoder();
    if (!mDecoder) {
        mOutput.reset();
        return false;
    }
    mSource = std::make_unique<NetSoundByteSource>();
    mEnqueuedSeconds = mWrittenSeconds = mClockShift = 0;
    mSamplesCame = false;
    mQuietTicks = 0;
    mDecoder->start(
        mSource.get(), mSampleRate, mChannels, [this](const QZ_PcmBlock &block) { takeSamples(block); },
        [this] { mDecodeFailed = true; });
    return true;
}

bool NetSoundAudioQueue::enqueue(int index, const QByteArray &packets, double duration)
{
    if (!mOutput && !openSession())
        return false;
    mEnqueuedSeconds += duration;
    // The running total is this buffer's end: buffers of 0.4 s end at 0.4, 0.8 and so on.
    mQueued.append({index, mEnqueuedSeconds});
    mSource->append(packets);
    return true;
}

void NetSoundAudioQueue::takeSamples(const QZ_PcmBlock &block)
{
    if (!mOutput)
        return;
    mSamplesCame = true;
    mWrittenSeconds += block.duration();
    mOutput->write(block.samples);
    const auto *samples = reinterpret_cast<const qint16 *>(block.samples.constData());
    const qint64 frames = block.frameCount();
    for (int channel = 0; channel < qMin(block.channels, kMaxChannels); ++channel) {
        double peak = 0;
        double squares = 0;
        for (qint64 frame = 0; frame < frames; ++frame) {
            // Samples are interleaved 16-bit values, so 16384 becomes 0.5 and -32768 becomes full
            // scale.
            const double level = samples[frame * block.channels + channel] / 32768.0;
            peak = qMax(peak, std::abs(level));
            squares += level * level;
        }
        mPeak[channel] = decibels(peak);
        mAverage[channel] = frames > 0 ? decibels(std::sqrt(squares / double(frames))) : kSilence;
    }
}

bool NetSoundAudioQueue::start()
{
    if (!mOutput && !openSession())
        return false;
    if (!mOutput->start())
        return false;
    mRunning = true;
    mPaused = false;
    return true;
}

void NetSoundAudioQueue::pause()
{
    if (mOutput)
        mOutput->pause();
    mPaused = true;
}

void NetSoundAudioQueue::stop()
{
    mDecoder.reset();
    if (mOutput)
        mOutput->stop();
    mOutput.reset();
    mSource.reset();
    mRunning = false;
    mPaused = false;
    // The list is emptied before the callbacks run, so none of them finds a buffer still queued.
    // The change of running is left to the next poll().
    const QList<Queued> left = std::exchange(mQueued, {});
    for (const Queued &queued : left)
        mEvents.bufferPlayed(queued.index);
}

void NetSoundAudioQueue::setVolume(float volume)
{
    mVolume = volume;
    if (mOutput)
        mOutput->setVolume(volume);
}

double NetSoundAudioQueue::currentTime() const
{
    return mOutput ? mOutput->processedUSecs() / 1e6 + mClockShift : 0.0;
}

void NetSoundAudioQueue::playOut()
{
    // With 10.0 s enqueued and the clock at 9.95, the shift grows by 0.05 and the last buffer's
    // end is reached.
    mClockShift += qMax(0.0, mEnqueuedSeconds - currentTime());
}

void NetSoundAudioQueue::poll()
{
    // Dry means the output has played, to within a millisecond, all that was decoded. mSamplesCame
    // keeps the time before the first sample, when both sides are 0, from counting.
    const bool dry = mRunning && !mPaused && mSamplesCame && !mQueued.isEmpty()
                     && mOutput->processedUSecs() / 1e6 + 1e-3 >= mWrittenSeconds;
    mQuietTicks = dry ? mQuietTicks + 1 : 0;
    if (mQuietTicks >= kTailTicks) {
        playOut();
        mQuietTicks = 0;
    }
    const double now = currentTime();
    // The small tolerance absorbs rounding in the summed durations.
    while (!mQueued.isEmpty() && mQueued.first().end <= now + 1e-6)
        mEvents.bufferPlayed(mQueued.takeFirst().index);
    if (std::exchange(mDecodeFailed, false))
        mEvents.decodeFailed();
    if (mRunning != mReportedRunning) {
        mReportedRunning = mRunning;
        mEvents.runningChanged();
    }
}

float NetSoundAudioQueue::peakPower(int channel) const
{
    return channel >= 0 && channel < qMin(mChannels, kMaxChannels) ? mPeak[channel] : 0.0f;
}

float NetSoundAudioQueue::averagePower(int channel) const
{
    return channel >= 0 && channel < qMin(mChannels, kMaxChannels) ? mAverage[channel] : 0.0f;
}
