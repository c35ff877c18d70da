/*
 * Runs a player on a thread of its own. The launch call starts the thread, whose run method lets
 * the player begin and then drives it from two timers until a slice reports the end. Calls from
 * other threads reach it through an inbox object living on this thread, and a lock guards the
 * pointer to that object.
 */
#include "NetSoundPlayerThread.h"

#include "NetSoundPlayer.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTimer>

NetSoundPlayerThread::NetSoundPlayerThread()
{
    setObjectName(QStringLiteral("InternalThread"));
}

NetSoundPlayerThread::~NetSoundPlayerThread()
{
    quit();
    wait();
}

void NetSoundPlayerThread::launch(NetSoundPlayer *player)
{
    mPlayer = player;
    start();
}

void NetSoundPlayerThread::run()
{
    QObject inbox;
    {
        QMutexLocker locker(&mInboxLock);
        mInbox = &inbox;
    }
    if (mPlayer->startInternal()) {
        QTimer feed;
        QTimer slicer;
        QObject::connect(&feed, &QTimer::timeout, &inbox, [this] { mPlayer->feedTick(); });
        QObject::connect(&slicer, &QTimer::timeout, &inbox, [this] { slice(); });
        feed.start(NetSoundPlayer::kFeedIntervalMsecs);
        slicer.start(NetSoundPlayer::kLoopSliceMsecs);
        mPlayer->feedTick(); // the first bytes without waiting a tick
        exec();
    }
    // The inbox is a local of this method, so the pointer is cleared before it is destroyed; a
    // later post finds null and drops its call.
    QMutexLocker locker(&mInboxLock);
    mInbox = nullptr;
}

void NetSoundPlayerThread::slice()
{
    if (!mPlayer->loopSlice())
        quit();
}

void NetSoundPlayerThread::post(std::function<void()> call)
{
    QMutexLocker locker(&mInboxLock);
    if (mInbox)
        QMetaObject::invokeMethod(mInbox, std::move(call), Qt::QueuedConnection);
}

void NetSoundPlayerThread::hurry()
{
    post([this] { slice(); });
}

bool NetSoundPlayerThread::waitUntilEnded(int msecs)
{
    return wait(QDeadlineTimer(msecs));
}

bool NetSoundPlayerThread::isOnPlayerThread() const
{
    return QThread::currentThread() == this;
}
