#include "QZ_AudioPlayer.h"

#include <QDebug>

namespace {
class SilentPlayer : public QZ_AudioPlayer {
public:
    void play(const QString &file, bool) override { qInfo().noquote() << "sound (no player installed):" << file; }
    void playSamples(const QString &source, const QVector<qint16> &, int) override
    {
        qInfo().noquote() << "voice (no player installed):" << source;
    }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

QZ_AudioPlayer *gInstalled = nullptr;
float gApplicationVolume = 1.0f;
} // namespace

QZ_AudioPlayer &QZ_AudioPlayer::instance()
{
    static SilentPlayer silent;
    return gInstalled ? *gInstalled : silent;
}

void QZ_AudioPlayer::setInstance(QZ_AudioPlayer *player)
{
    gInstalled = player;
    if (player)
        player->setVolume(gApplicationVolume);
}

float QZ_AudioPlayer::applicationVolume()
{
    return gApplicationVolume;
}

void QZ_AudioPlayer::setApplicationVolume(float volume)
{
    gApplicationVolume = qBound(0.0f, volume, 1.0f);
    instance().setVolume(gApplicationVolume);
}
