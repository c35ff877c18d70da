/*
 * Decodes an MP3 byte stream into 16-bit PCM and hands it to a callback. start() sets up the
 * decoder and its two signal handlers; from then on each ready buffer is converted by toInt16()
 * and passed on, and an error reaches the failure callback.
 */
#include "QZ_AudioDecoderMp3Stream.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioFormat>
#include <QIODevice>

#include <cmath>

namespace {
// The decoder's samples as signed 16-bit, whatever form it chose to deliver.
QByteArray toInt16(const QAudioBuffer &buffer)
{
    const QAudioFormat format = buffer.format();
    // Counts the samples of all channels together, so the output stays interleaved, at two bytes
    // per sample.
    const qsizetype count = qsizetype(buffer.sampleCount());
    QByteArray out(count * 2, Qt::Uninitialized);
    auto *to = reinterpret_cast<qint16 *>(out.data());
    switch (format.sampleFormat()) {
    case QAudioFormat::Int16:
        std::copy_n(buffer.constData<qint16>(), count, to);
        break;
    case QAudioFormat::Float:
        for (qsizetype i = 0; i < count; ++i)
            to[i] = qint16(qBound(-32768.0f, std::round(buffer.constData<float>()[i] * 32767.0f), 32767.0f));
        break;
    case QAudioFormat::Int32:
        for (qsizetype i = 0; i < count; ++i)
            to[i] = qint16(buffer.constData<qint32>()[i] >> 16);
        break;
    case QAudioFormat::UInt8:
        for (qsizetype i = 0; i < count; ++i)
            to[i] = qint16((int(buffer.constData<quint8>()[i]) - 128) << 8);
        break;
    default:
        // An unknown format gives an empty array, which the caller skips.
        return {};
    }
    return out;
}
} // namespace

QZ_AudioDecoderMp3Stream::QZ_AudioDecoderMp3Stream() = default;
QZ_AudioDecoderMp3Stream::~QZ_AudioDecoderMp3Stream()
{
    if (mDecoder)
        mDecoder->stop();
}

void QZ_AudioDecoderMp3Stream::start(QIODevice *source, int sampleRate, int channels, PcmHandler pcm,
                                     FailureHandler failed)
{
    mDecoder = std::make_unique<QAudioDecoder>();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    mDecoder->setAudioFormat(format);
    QAudioDecoder *decoder = mDecoder.get();
    QObject::connect(decoder, &QAudioDecoder::bufferReady, decoder, [decoder, pcm] {
        while (decoder->bufferAvailable()) {
            const QAudioBuffer buffer = decoder->read();
            if (!buffer.isValid())
                continue;
            const QByteArray samples = toInt16(buffer);
            // The rate and channel count come from the buffer itself, so the receiver learns what
            // was delivered and not merely what was asked for.
            if (!samples.isEmpty())
                pcm({samples, buffer.format().sampleRate(), buffer.format().channelCount()});
        }
    });
    QObject::connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), decoder,
                     [this, failed](QAudioDecoder::Error) {
                         // Once the flag is set, later errors are not reported again.
                         if (!mFailed)
                             failed();
                         mFailed = true;
                     });
    // The decoder does not take ownership of the device, which must stay alive while decoding
    // runs.
    mDecoder->setSourceDevice(source);
    mDecoder->start();
}

// The entry the stream player looks up for its codec.
extern "C" Q_DECL_EXPORT QZ_Mp3StreamDecoder *qz_createMp3StreamDecoder()
{
    return new QZ_AudioDecoderMp3Stream;
}
