#include "QZ_WalCheckpointer.h"


QZ_WalCheckpointer::QZ_WalCheckpointer(const QString &path)
    : mConnection(path)
{
    if (mConnection.isOpen())
        mThread = std::thread([this] { run(); });
}

QZ_WalCheckpointer::~QZ_WalCheckpointer()
{
    if (!isRunning())
        return;
    {
        const std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    mThread.join();
}

void QZ_WalCheckpointer::logGrew(int logPages)
{
    if (logPages < kStartPages)
        return;
    {
        const std::lock_guard lock(mMutex);
        mPassWanted = true;
    }
    mWake.notify_one();
}

void QZ_WalCheckpointer::run()
{
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || mPassWanted; });
            if (mStopping)
                break;
            mPassWanted = false;
        }
        mConnection.executeScript("PRAGMA wal_checkpoint(PASSIVE)");
    }
    mConnection.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
}
