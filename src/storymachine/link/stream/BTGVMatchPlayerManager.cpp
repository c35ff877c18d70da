#include "BTGVMatchPlayerManager.h"

#include "BTGVMatchPlayer.h"
#include "QZ_NotificationCenter.h"

BTGVMatchPlayerManager::BTGVMatchPlayerManager(QObject *parent)
    : QObject(parent)
{
}

BTGVMatchPlayerManager::~BTGVMatchPlayerManager()
{
    mPlayerDelegate = nullptr;
    if (mMatchPlayer) {
        mMatchPlayer->stop();
        release(true);
    }
}

void BTGVMatchPlayerManager::tell(int state)
{
    mPlayerState = state;
    if (!mPlayerDelegate)
        return;
    switch (state) {
    case Waiting: mPlayerDelegate->playerWaitingWithIndex(mPlayerIndex); break;
    case Playing: mPlayerDelegate->playerPlayingWithIndex(mPlayerIndex); break;
    case Stopped: mPlayerDelegate->playerStoppedWithIndex(mPlayerIndex); break;
    default: break;
    }
}

void BTGVMatchPlayerManager::checkPlayWithIndex(quint64 row)
{
    const qint64 index = qint64(row);
    if (mPlayerIndex == -1) {
        mPlayerIndex = index;
    } else if (index != mPlayerIndex) {
        dealWithStop();
        mPlayerIndex = index;
    }
    dealWithPlay();
}

void BTGVMatchPlayerManager::dealWithPlay()
{
    if (!mMatchPlayer) {
        mMatchPlayer = mFactory ? mFactory() : new BTGVMatchPlayer;
        // Only the current player's changes count: a released one may still announce its end.
        QZ_NotificationCenter::defaultCenter()->addObserver(
            this, NetSoundPlayer::kStateChangedNotification, [this](const QZ_Notification &notification) {
                playbackStateChanged(notification);
            });
        // A player starting from its cache file already said it waits.
        mMatchPlayer->setAudioWith(mAudioData);
        if (mPlayerState != Waiting)
            tell(Waiting);
        return;
    }
    if (mMatchPlayer->isPlaying()) {
        mPlayerState = Pausing;
        mMatchPlayer->pause();
    } else if (mMatchPlayer->isPaused()) {
        mPlayerState = Playing;
        mMatchPlayer->start();
    } else {
        // Still loading (or over): the tap only toggles what the row shows.
        tell(mPlayerState == Stopped ? Waiting : Stopped);
    }
}

void BTGVMatchPlayerManager::playbackStateChanged(const QZ_Notification &notification)
{
    BTGVMatchPlayer *player = mMatchPlayer;
    if (!player || notification.object.value<QObject *>() != player)
        return;
    if (player->isLoading() && mPlayerState != Waiting) {
        tell(Waiting);
    } else if (player->isPlaying()) {
        tell(Playing);
    } else if (player->isPaused() && player->pauseReason() == NetSoundPlayer::PausedForData) {
        // The download catches up: the row stays as it is.
    } else if (player->isPaused() || player->isStopped() || player->isStopping()) {
        tell(Stopped);
        if (player->isStopped())
            dealWithStop();
    }
}

void BTGVMatchPlayerManager::dealWithStop()
{
    if (!mMatchPlayer)
        return;
    // The old row hears that it stopped before anything else happens, whatever the player's
    // state: a player still loading says nothing when it stops.
    const bool shown = mPlayerState != Stopped;
    mPlayerState = Stopped;
    QZ_NotificationCenter::defaultCenter()->removeObserver(this, NetSoundPlayer::kStateChangedNotification);
    mMatchPlayer->stop();
    release(false);
    if (shown)
        tell(Stopped);
}

void BTGVMatchPlayerManager::release(bool now)
{
    BTGVMatchPlayer *player = std::exchange(mMatchPlayer, nullptr);
    QZ_NotificationCenter::defaultCenter()->removeObserver(this, NetSoundPlayer::kStateChangedNotification);
    // The player's thread ends soon after the stop; its end is waited for away from the tap.
    if (now)
        delete player;
    else
        player->deleteLater();
}
