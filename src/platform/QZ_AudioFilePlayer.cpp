#include "QZ_AudioFilePlayer.h"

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
            qInfo().noquote() << "sound file (no player):" << file;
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
} // namespace

QZ_AudioFilePlayer::~QZ_AudioFilePlayer()
{
    QZ_AudioPlayer::removeVolumeFollower(this);
}

std::unique_ptr<QZ_AudioFilePlayer> QZ_AudioFilePlayer::create()
{
    auto player = makePlayer(QZ_AudioPlayer::applicationVolume());
    QZ_AudioFilePlayer *raw = player.get();
    QZ_AudioPlayer::addVolumeFollower(raw, [raw](float volume) { raw->setVolume(volume); });
    return player;
}

std::unique_ptr<QZ_AudioFilePlayer> QZ_AudioFilePlayer::createAtFixedVolume(float volume)
{
    return makePlayer(volume);
}
