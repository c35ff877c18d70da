#pragma once

#include <functional>

class NetSoundPlayer;

// What runs a player's own thread: its start, its 0.01 s feed tick and its 0.25 s loop slice. The
// application's driver is a thread with timers (NetSoundPlayerThread); a test steps one on virtual
// time.
class NetSoundPlayerDriver {
public:
    virtual ~NetSoundPlayerDriver() = default;
    // Begins the thread: startInternal, then feedTick every 10 ms and loopSlice every 250 ms until
    // loopSlice returns false.
    virtual void launch(NetSoundPlayer *player) = 0;
    // Runs the call on the player's thread at its next turn.
    virtual void post(std::function<void()> call) = 0;
    // Runs the loop slice at the next turn instead of waiting for its time.
    virtual void hurry() = 0;
    // Waits until the thread has ended, at most msecs; false when it still runs.
    virtual bool waitUntilEnded(int msecs) = 0;
    virtual bool isOnPlayerThread() const = 0;
};
