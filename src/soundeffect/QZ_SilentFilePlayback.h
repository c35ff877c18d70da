#pragma once

#include <QAudioDecoder>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <functional>

// A sound file played where no sound output exists (a server, a container): nothing goes to the
// system's sound stack, whose every library would complain at each start, yet the file takes its
// time: its end is reported once its length has passed (its length as the decoder reads it), so
// whatever waits on it keeps its pace. A looping file plays until stopped. The end is reported
// from the event loop, never inside start(), and never after stop().
class QZ_SilentFilePlayback {
public:
    using Ended = std::function<void(bool successfully)>;

    QZ_SilentFilePlayback();

    // A file on disk or in the application's resources (":/...").
    void start(const QString &file, bool loop, Ended ended);
    void stop();
    bool isPlaying() const { return mPlaying; }

private:
    void decoded();
    void end(bool successfully);

    QAudioDecoder mDecoder;
    QFile mResource; // the decoder reads a resource through it
    QTimer mLengthPassed;
    QElapsedTimer mSinceStart;
    qint64 mLengthUsecs = 0;
    Ended mEnded;
    bool mPlaying = false;
};
