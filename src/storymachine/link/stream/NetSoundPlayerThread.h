#pragma once

#include "NetSoundPlayerDriver.h"

#include <QMutex>
#include <QThread>

// A player's own thread, named "InternalThread": its event loop runs the codec and output and two
// timers, the feed tick and the loop slice.
class NetSoundPlayerThread : public NetSoundPlayerDriver, private QThread {
public:
    NetSoundPlayerThread();
    ~NetSoundPlayerThread() override;

    void launch(NetSoundPlayer *player) override;
    void post(std::function<void()> call) override;
    void hurry() override;
    bool waitUntilEnded(int msecs) override;
    bool isOnPlayerThread() const override;

private:
    void run() override;
    void slice();

    NetSoundPlayer *mPlayer = nullptr;
    QMutex mInboxLock;
    QObject *mInbox = nullptr; // receives posted calls while the loop runs
};
