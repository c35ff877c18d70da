#pragma once

#include "QZ_AudioFilePlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// A file player on QtMultimedia's media player (MP3 and whatever else the system's codecs read).
class QZ_MediaFilePlayer : public QZ_AudioFilePlayer {
public:
    QZ_MediaFilePlayer();
    ~QZ_MediaFilePlayer() override;

    bool play(const QString &file, bool loop, Finished finished) override;
    void stop() override;
    bool isPlaying() const override;
    void setVolume(float volume) override;

private:
    void report(bool successfully);

    QMediaPlayer mPlayer;
    QAudioOutput mOutput;
    Finished mFinished;
    bool mLoop = false;
};
