#pragma once

#include "QZ_AudioFilePlayer.h"
#include "QZ_SilentFilePlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <memory>

// A file player on QtMultimedia's media player (MP3 and whatever else the system's codecs read);
// where the machine has no sound output, the file plays silently and still takes its time. The
// media player comes with the first file there is an output for: merely made, it already asks
// every sound library of the system for a device.
class QZ_MediaFilePlayer : public QZ_AudioFilePlayer {
public:
    QZ_MediaFilePlayer();
    ~QZ_MediaFilePlayer() override;

    bool play(const QString &file, bool loop, Finished finished) override;
    void stop() override;
    bool isPlaying() const override;
    void setVolume(float volume) override;

private:
    QMediaPlayer &mediaPlayer();
    void report(bool successfully);

    std::unique_ptr<QAudioOutput> mOutput;
    std::unique_ptr<QMediaPlayer> mPlayer;
    QZ_SilentFilePlayback mSilent;
    float mVolume = 1.0f;
    Finished mFinished;
    bool mLoop = false;
};
