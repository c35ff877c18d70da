#pragma once

#include "QZ_AudioRecorder.h"

#include <QFile>

#include <memory>

class QAudioSource;

// The recorder on QtMultimedia's audio source: the default input's mono 16-bit samples, at
// 8000 Hz or the input's own rate, straight into a WAV file whose header is completed on stop.
class QZ_PcmSourceRecorder : public QZ_AudioRecorder {
public:
    QZ_PcmSourceRecorder();
    ~QZ_PcmSourceRecorder() override;

    bool record(const QString &wavPath) override;
    bool isRecording() const override;
    double currentTime() const override;
    void stop() override;

private:
    QFile mFile;
    int mSampleRate = 0;
    std::unique_ptr<QAudioSource> mSource;
};
