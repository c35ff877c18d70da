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
} // namespace

std::unique_ptr<QZ_AudioFilePlayer> QZ_AudioFilePlayer::create()
{
    std::unique_ptr<QZ_AudioFilePlayer> player;
    if (QZ_AudioFilePlayerSource *source = QZ_AudioFilePlayerSource::installed())
        player = source->createPlayer();
    if (!player)
        player = std::make_unique<SilentFilePlayer>();
    player->setVolume(QZ_AudioPlayer::applicationVolume());
    return player;
}
