#include "QZ_AudioFilePlayer.h"

#include "QZ_AudioLog.h"
#include "QZ_AudioPlayer.h"

#include <QDebug>
#include <QFileInfo>

namespace {
// Stands in where no sound can be played: a file that exists "plays" without end.
class SilentFilePlayer : public QZ_AudioFilePlayer {
public:
    bool play(const QString &file, bool, Finished) override
    {
        mPlaying = QFileInfo(file).isFile();
        if (mPlaying)
            qCDebug(lcAudio).noquote() << "sound file (no player):" << file;
        return mPlaying;
    }
    void stop() override { mPlaying = false; }
    bool isPlaying() const override { return mPlaying; }
    void setVolume(float) override {}

private:
    bool mPlaying = false;
};

std::unique_ptr<QZ_AudioFilePlayer> makePlayer(float volume)
{
    std::unique_ptr<QZ_AudioFilePlayer> player;
    if (QZ_AudioFilePlayerSource *source = QZ_AudioFilePlayerSource::installed())
        player = source->createPlayer();
    if (!player)
        player = std::make_unique<SilentFilePlayer>();
    player->setVolume(volume);
    return player;
}

// A player that follows the application's volume while it lives. The following is a wrapper's,
// not the interface's: the sound library's players derive from the interface, which must stay
// header-only for a library loaded at run time.
class VolumeFollowingPlayer : public QZ_AudioFilePlayer {
public:
    explicit VolumeFollowingPlayer(std::unique_ptr<QZ_AudioFilePlayer> player) : mPlayer(std::move(player))
    {
        QZ_AudioPlayer::addVolumeFollower(this, [this](float volume) { mPlayer->setVolume(volume); });
    }
    ~VolumeFollowingPlayer() override { QZ_AudioPlayer::removeVolumeFollower(this); }
    bool play(const QString &file, bool loop, Finished finished) override
    {
        return mPlayer->play(file, loop, std::move(finished));
    }
    void stop() override { mPlayer->stop(); }
    bool isPlaying() const override { return mPlayer->isPlaying(); }
    void setVolume(float volume) override { mPlayer->setVolume(volume); }

private:
    std::unique_ptr<QZ_AudioFilePlayer> mPlayer;
};
} // namespace

std::unique_ptr<QZ_AudioFilePlayer> QZ_AudioFilePlayer::create()
{
    return std::make_unique<VolumeFollowingPlayer>(makePlayer(QZ_AudioPlayer::applicationVolume()));
}

std::unique_ptr<QZ_AudioFilePlayer> QZ_AudioFilePlayer::createAtFixedVolume(float volume)
{
    return makePlayer(volume);
}
