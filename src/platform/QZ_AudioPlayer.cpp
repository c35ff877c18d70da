/*
 * Gives callers the installed player or a silent one, so they need no null check. The volume is
 * kept apart from either, which lets it reach a player installed later and the followers
 * registered by key.
 */
#include "QZ_AudioPlayer.h"

#include "QZ_AudioLog.h"

#include <QDebug>
#include <QHash>

namespace {
class SilentPlayer : public QZ_AudioPlayer {
public:
    void play(const QString &file, bool) override { qCDebug(lcAudio).noquote() << "sound (no player installed):" << file; }
    void playSamples(const QString &source, const QVector<qint16> &, int) override
    {
        qCDebug(lcAudio).noquote() << "voice (no player installed):" << source;
    }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

QZ_AudioPlayer *gInstalledPlayer = nullptr;
float gApplicationVolume = 1.0f;

QHash<const void *, std::function<void(float)>> &followers()
{
    static QHash<const void *, std::function<void(float)>> all;
    return all;
}
} // namespace

QZ_AudioPlayer &QZ_AudioPlayer::instance()
{
    static SilentPlayer silent;
    return gInstalledPlayer ? *gInstalledPlayer : silent;
}

void QZ_AudioPlayer::setInstance(QZ_AudioPlayer *player)
{
    // The pointer is only stored, so the player must be taken out with nullptr before it is
    // destroyed.
    gInstalledPlayer = player;
    if (player)
        player->setVolume(gApplicationVolume);
}

float QZ_AudioPlayer::applicationVolume()
{
    return gApplicationVolume;
}

void QZ_AudioPlayer::setApplicationVolume(float volume)
{
    // The level is clamped first: 1.5 is stored and passed on as 1.
    gApplicationVolume = qBound(0.0f, volume, 1.0f);
    instance().setVolume(gApplicationVolume);
    // A follower may remove itself or another while it hears the change.
    const auto all = followers();
    // The loop walks the copy but looks in the live table, so a follower removed by an earlier one
    // is not called.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (followers().contains(it.key()))
            it.value()(gApplicationVolume);
}

void QZ_AudioPlayer::addVolumeFollower(const void *key, std::function<void(float)> follow)
{
    // A key already present has its callback replaced.
    followers().insert(key, std::move(follow));
}

void QZ_AudioPlayer::removeVolumeFollower(const void *key)
{
    followers().remove(key);
}
