#pragma once

#include <QByteArray>

// An audio output fed samples while it plays: the stream player's queue. It lives on the thread
// that opens it, which runs an event loop.
class QZ_PcmStreamOutput {
public:
    virtual ~QZ_PcmStreamOutput() = default;
    // For interleaved signed 16-bit samples of this form; false when there is no output device
    // that plays them.
    virtual bool open(int sampleRate, int channels) = 0;
    // Samples behind those written before; kept until the output plays them.
    virtual void write(const QByteArray &samples) = 0;
    // Begins, or resumes after pause, playing what was written and what comes; false when the
    // device refuses.
    virtual bool start() = 0;
    virtual void pause() = 0;
    // Ends playing and drops what is still to play.
    virtual void stop() = 0;
    // How much of what was written has been played, in microseconds.
    virtual qint64 processedUSecs() const = 0;
    // The level (0..1) it plays at; an output that cannot set one ignores it.
    virtual void setVolume(float volume) { Q_UNUSED(volume) }
};
