#pragma once

#include "QZ_Mp3StreamDecoder.h"

#include <memory>

class QAudioDecoder;

// QtMultimedia's decoder (GStreamer) reading MP3 bytes from a growing sequential device.
class QZ_AudioDecoderMp3Stream : public QZ_Mp3StreamDecoder {
public:
    QZ_AudioDecoderMp3Stream();
    ~QZ_AudioDecoderMp3Stream() override;

    void start(QIODevice *source, int sampleRate, int channels, PcmHandler pcm, FailureHandler failed) override;

private:
    std::unique_ptr<QAudioDecoder> mDecoder;
    bool mFailed = false;
};
