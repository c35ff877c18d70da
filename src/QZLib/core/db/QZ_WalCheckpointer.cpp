#include "QZ_WalCheckpointer.h"

#include <algorithm>
#include <utility>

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
    std::unique_lock lock(mMutex);
    mLogPages = std::max(mLogPages, logPages);
    mWake.notify_one();
    if (logPages < kLimitPages)
        return;
    const std::uint64_t emptyings = mEmptyings;
    mEmptied.wait(lock, [this, emptyings] { return mEmptyings != emptyings || mStopping; });
}

void QZ_WalCheckpointer::run()
{
    for (;;) {
        int logPages = 0;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || mLogPages > 0; });
            if (mStopping)
                break;
            logPages = std::exchange(mLogPages, 0);
        }
        if (logPages < kLimitPages) {
            mConnection.executeScript("PRAGMA wal_checkpoint(PASSIVE)");
            continue;
        }
        // Waits, up to the connection's busy timeout, for writers and readers to let go; a pass that
        // cannot get them leaves the log as it is, and the waiting writer goes on all the same.
        mConnection.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
        {
            const std::lock_guard lock(mMutex);
            ++mEmptyings;
        }
        mEmptied.notify_all();
    }
    mConnection.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
}
