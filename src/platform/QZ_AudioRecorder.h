#pragma once

#include <QString>

// Records the microphone into a WAV file: mono 16-bit linear PCM at 8000 Hz, or at the input's
// own rate where it refuses 8000 Hz (the voice conversion resamples). One recording at a time.
// The application installs its recorder at start-up (QZ_OnDemandAudioRecorder); until one is
// installed there is no microphone.
class QZ_AudioRecorder {
public:
    virtual ~QZ_AudioRecorder() = default;

    // Starts a new file at wavPath; false when there is no input that records (nothing written).
    virtual bool record(const QString &wavPath) = 0;
    virtual bool isRecording() const = 0;
    // Seconds recorded so far in this recording.
    virtual double currentTime() const = 0;
    // Ends the recording and completes its file.
    virtual void stop() = 0;

    static QZ_AudioRecorder &instance();
    // Installs a recorder (not owned); nullptr returns to none.
    static void setInstance(QZ_AudioRecorder *recorder);
};
