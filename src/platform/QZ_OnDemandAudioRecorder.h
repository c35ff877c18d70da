#pragma once

#include "QZ_AudioRecorder.h"

#include <memory>

// The application's recorder: QtMultimedia's audio source in the sound library, loaded with the
// first recording. Without that library nothing records.
class QZ_OnDemandAudioRecorder : public QZ_AudioRecorder {
public:
    QZ_OnDemandAudioRecorder();
    ~QZ_OnDemandAudioRecorder() override;

    bool record(const QString &wavPath) override;
    bool isRecording() const override;
    double currentTime() const override;
    void stop() override;

private:
    std::unique_ptr<QZ_AudioRecorder> mRecorder;
};
