/*
 * Plays 16-bit PCM on the default output device. open() settles the format and creates the sink,
 * write() queues samples, converting them if needed, and push() moves the queue into the sink as
 * space allows. Samples may be written before start(); they wait until the sink has given its
 * device. The timer and write() both drive push().
 */
#include "QZ_AudioSinkPcmStream.h"

#include "QZ_PcmSinkOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QVector>

QZ_AudioSinkPcmStream::QZ_AudioSinkPcmStream()
{
    mPushTimer.setInterval(10);
    QObject::connect(&mPushTimer, &QTimer::timeout, [this] { push(); });
}

QZ_AudioSinkPcmStream::~QZ_AudioSinkPcmStream()
{
    stop();
}

bool QZ_AudioSinkPcmStream::open(int sampleRate, int channels)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || sampleRate <= 0 || channels <= 0)
        return false;
    mSampleRate = sampleRate;
    mChannels = channels;
    mFormat.setSampleRate(sampleRate);
    mFormat.setChannelCount(channels);
    mFormat.setSampleFormat(QAudioFormat::Int16);
    // The caller's format is used if the device accepts it; otherwise mFormat becomes the device's
    // preferred one and write() converts to it.
    mConverted = !device.isFormatSupported(mFormat);
    if (mConverted) {
        mFormat = device.preferredFormat();
        if (!device.isFormatSupported(mFormat))
            return false;
    }
    mSink = std::make_unique<QAudioSink>(device, mFormat);
    mSink->setVolume(mVolume);
    return true;
}

void QZ_AudioSinkPcmStream::write(const QByteArray &samples)
{
    if (!mConverted) {
        mWaiting += samples;
    } else {
        // Down to one channel, then laid out for the device as voice messages are.
        const auto *from = reinterpret_cast<const qint16 *>(samples.constData());
        // Two bytes per sample and channel: 4096 bytes of stereo make 1024 frames.
        const qsizetype frames = samples.size() / (2 * mChannels);
        QVector<qint16> mono(frames);
        for (qsizetype frame = 0; frame < frames; ++frame) {
            // Summed as int because two loud samples exceed 16 bits: 30000 + 30000 is 60000, and
            // the average is 30000 again.
            int sum = 0;
            for (int channel = 0; channel < mChannels; ++channel)
                sum += from[frame * mChannels + channel];
            mono[frame] = qint16(sum / mChannels);
        }
        mWaiting += QZ_PcmSinkOutput::render(mono, mSampleRate, mFormat);
    }
    push();
}

void QZ_AudioSinkPcmStream::push()
{
    if (!mDevice || mWaiting.isEmpty())
        return;
    const qsizetype room = qMin<qsizetype>(mSink->bytesFree(), mWaiting.size());
    if (room <= 0)
        return;
    const qint64 written = mDevice->write(mWaiting.constData(), room);
    // The device may take less than offered; the rest stays at the front of the queue for the next
    // push.
    if (written > 0)
        mWaiting.remove(0, written);
}

bool QZ_AudioSinkPcmStream::start()
{
    if (!mSink)
        return false;
    // A device already present means the sink was started before, so this call continues after
    // pause() and keeps the queue.
    if (mDevice)
        mSink->resume();
    else
        mDevice = mSink->start();
    if (!mDevice || mSink->error() == QAudio::OpenError || mSink->error() == QAudio::FatalError)
        return false;
    mPushTimer.start();
    push();
    return true;
}

void QZ_AudioSinkPcmStream::setVolume(float volume)
{
    // Remembered so that a volume set before open() is applied when the sink is created.
    mVolume = volume;
    if (mSink)
        mSink->setVolume(volume);
}

void QZ_AudioSinkPcmStream::pause()
{
    if (mDevice)
        mSink->suspend();
}

void QZ_AudioSinkPcmStream::stop()
{
    mPushTimer.stop();
    if (mSink)
        mSink->stop();
    // Makes push() do nothing and lets a later start() start the sink afresh. The sink is kept,
    // but unplayed samples are dropped.
    mDevice = nullptr;
    mWaiting.clear();
}

qint64 QZ_AudioSinkPcmStream::processedUSecs() const
{
    return mSink ? mSink->processedUSecs() : 0;
}

// The entry the stream player looks up for its output.
extern "C" Q_DECL_EXPORT QZ_PcmStreamOutput *qz_createPcmStreamOutput()
{
    return new QZ_AudioSinkPcmStream;
}
