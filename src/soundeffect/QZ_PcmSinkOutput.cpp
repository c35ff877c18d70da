/*
 * Turns mono 16-bit samples into bytes the default output accepts and plays them from memory.
 * play() ends the previous message, settles on a format, renders the whole message into mBuffer
 * and lets a new sink pull from it. The sink reads the buffer for as long as it runs, so stop()
 * destroys the sink before it closes the buffer. The volume is kept in a member because each play
 * makes its own sink.
 */
#include "QZ_PcmSinkOutput.h"

#include "QZ_AudioLog.h"
#include "QZ_PcmResampler.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QDebug>
#include <QMediaDevices>

namespace {
// An output that fails is a fault, told once.
void warnOnce(const char *why)
{
    // One flag serves all causes and all outputs: after the first warning a different cause stays
    // silent too.
    static bool warned = false;
    if (!warned)
        qCWarning(lcAudio) << "voice messages cannot be heard:" << why;
    warned = true;
}

// The samples' own form where the device takes it, else its preferred rate and channels in
// 16-bit or float samples; invalid when it takes none of these.
QAudioFormat formatFor(const QAudioDevice &device, int sampleRate)
{
    // For 8000 Hz samples and a device that prefers 48000 Hz stereo, the tries are 8000 Hz mono
    // 16-bit, 48000 Hz stereo 16-bit, then 48000 Hz stereo float.
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format))
        return format;
    const QAudioFormat preferred = device.preferredFormat();
    format.setSampleRate(preferred.sampleRate());
    format.setChannelCount(preferred.channelCount());
    if (device.isFormatSupported(format))
        return format;
    format.setSampleFormat(QAudioFormat::Float);
    return device.isFormatSupported(format) ? format : QAudioFormat();
}
} // namespace

QZ_PcmSinkOutput::QZ_PcmSinkOutput() = default;
// Members are destroyed in reverse order of declaration, so the sink goes before the buffer it
// reads.
QZ_PcmSinkOutput::~QZ_PcmSinkOutput() = default;

QByteArray QZ_PcmSinkOutput::render(const QVector<qint16> &samples, int sampleRate, const QAudioFormat &format)
{
    const QVector<qint16> pcm = QZ_PcmResampler::resample(samples, sampleRate, format.sampleRate());
    const int channels = qMax(1, format.channelCount());
    const bool asFloat = format.sampleFormat() == QAudioFormat::Float;
    // 100 resampled samples in stereo float take 100 * 2 * 4 = 800 bytes. The loop below writes
    // all of them, so they need no clearing first.
    QByteArray bytes(pcm.size() * channels * (asFloat ? qsizetype(sizeof(float)) : qsizetype(sizeof(qint16))), Qt::Uninitialized);
    auto *asInt16 = reinterpret_cast<qint16 *>(bytes.data());
    auto *asFloats = reinterpret_cast<float *>(bytes.data());
    qsizetype at = 0;
    for (const qint16 sample : pcm) {
        // Channels are interleaved: samples a, b become a, a, b, b in stereo.
        for (int channel = 0; channel < channels; ++channel, ++at) {
            // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
            if (asFloat)
                asFloats[at] = float(sample) / 32768.0f;
            else
                asInt16[at] = sample;
        }
    }
    return bytes;
}

void QZ_PcmSinkOutput::play(const QVector<qint16> &samples, int sampleRate)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        // A machine without a sound output plays voice messages to no one.
        qCDebug(lcAudio) << "voice messages cannot be heard: no audio output";
        return;
    }
    const QAudioFormat format = formatFor(device, sampleRate);
    if (!format.isValid()) {
        warnOnce("the audio output takes neither 16-bit nor float samples");
        return;
    }
    // QBuffer accepts new data only while closed, which the stop() above has seen to.
    mBuffer.setData(render(samples, sampleRate, format));
    mBuffer.open(QIODevice::ReadOnly);
    mSink = std::make_unique<QAudioSink>(device, format);
    mSink->setVolume(mVolume);
    // Idle means the buffer ran out: the message has been played.
    QObject::connect(mSink.get(), &QAudioSink::stateChanged, mSink.get(), [sink = mSink.get()](QAudio::State state) {
        // The sink is only stopped here, not deleted, because it is the sender of the signal being
        // handled; stop() frees it later.
        if (state == QAudio::IdleState)
            sink->stop();
    });
    mSink->start(&mBuffer);
    if (mSink->error() != QAudio::NoError) {
        warnOnce("the audio output did not start");
        stop();
    }
}

void QZ_PcmSinkOutput::setVolume(float volume)
{
    mVolume = volume;
    if (mSink)
        mSink->setVolume(volume);
}

void QZ_PcmSinkOutput::stop()
{
    if (mSink)
        mSink->stop();
    mSink.reset();
    mBuffer.close();
}

bool QZ_PcmSinkOutput::isPlaying() const
{
    // A sink that has run out still exists but is no longer active, so it counts as not playing.
    return mSink && mSink->state() == QAudio::ActiveState;
}
