#pragma once

#include "BTNetAudioData.h"

#include <QObject>

#include <functional>

class BTGVMatchPlayer;
struct QZ_Notification;

// What a list hears of its rows' audio: the row index with each change.
class MatchPlayerManagerDelegate {
public:
    virtual ~MatchPlayerManagerDelegate() = default;
    virtual void playerWaitingWithIndex(qint64 index) = 0;
    virtual void playerPlayingWithIndex(qint64 index) = 0;
    virtual void playerStoppedWithIndex(qint64 index) = 0;
};

// One net audio player for the rows of a list: a tap on a row plays it, pauses it, resumes it or
// switches to it, and the delegate hears each row's state (waiting, playing, stopped).
class BTGVMatchPlayerManager : public QObject {
    Q_OBJECT
public:
    enum PlayerState { Waiting = 1, Playing = 2, Pausing = 3, Stopped = 4 };
    // Makes the players (tests hand in ones on virtual time).
    using PlayerFactory = std::function<BTGVMatchPlayer *()>;

    explicit BTGVMatchPlayerManager(QObject *parent = nullptr);
    ~BTGVMatchPlayerManager() override;

    // The audio the next new player plays: set before checkPlayWithIndex.
    void setAudioData(const BTNetAudioData &audio) { mAudioData = audio; }
    const BTNetAudioData &audioData() const { return mAudioData; }
    void checkPlayWithIndex(quint64 row);
    void dealWithPlay();
    // Stops and lets go of the player; the delegate hears that its row stopped.
    void dealWithStop();
    void playbackStateChanged(const QZ_Notification &notification);

    void setPlayerDelegate(MatchPlayerManagerDelegate *delegate) { mPlayerDelegate = delegate; }
    MatchPlayerManagerDelegate *playerDelegate() const { return mPlayerDelegate; }
    BTGVMatchPlayer *matchPlayer() const { return mMatchPlayer; }
    qint64 playerIndex() const { return mPlayerIndex; }
    void setPlayerIndex(qint64 index) { mPlayerIndex = index; }
    int playerState() const { return mPlayerState; }
    void setPlayerState(int state) { mPlayerState = state; }
    bool hasStopAudio() const { return mHasStopAudio; }
    void setPlayerFactory(PlayerFactory factory) { mFactory = std::move(factory); }

private:
    void tell(int state);
    void release(bool now);

    bool mHasStopAudio = false;
    int mPlayerState = Stopped;
    BTGVMatchPlayer *mMatchPlayer = nullptr;
    qint64 mPlayerIndex = -1;
    MatchPlayerManagerDelegate *mPlayerDelegate = nullptr;
    BTNetAudioData mAudioData;
    PlayerFactory mFactory;
};
