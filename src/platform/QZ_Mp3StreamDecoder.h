#pragma once

#include <QByteArray>

#include <functional>

class QIODevice;

// Decoded audio: interleaved signed 16-bit samples of one form.
struct QZ_PcmBlock {
    QByteArray samples;
    int sampleRate = 0;
    int channels = 0;

    qint64 frameCount() const { return channels > 0 ? samples.size() / (2 * channels) : 0; }
    double duration() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0.0; }
};

// MP3 bytes to samples while the bytes still arrive: the stream player's codec. It lives on the
// thread that starts it and reports there, from that thread's event loop.
class QZ_Mp3StreamDecoder {
public:
    using PcmHandler = std::function<void(const QZ_PcmBlock &)>;
    using FailureHandler = std::function<void()>;

    virtual ~QZ_Mp3StreamDecoder() = default;
    // Decodes what the sequential source delivers, as it grows (readyRead), into samples of the
    // given form; failed is called once when the bytes cannot be decoded. The source is not owned
    // and outlives the decoder. The end of the source is never announced: the decoder simply waits.
    virtual void start(QIODevice *source, int sampleRate, int channels, PcmHandler pcm, FailureHandler failed) = 0;
};
