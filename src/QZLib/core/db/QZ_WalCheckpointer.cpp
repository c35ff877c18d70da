#include "QZ_WalCheckpointer.h"


QZ_WalCheckpointer::QZ_WalCheckpointer(const QString &path, InWritersTurn inWritersTurn)
    : mConnection(path), mInWritersTurn(std::move(inWritersTurn))
{
    // Its own write, made in the writers' turn, must not go on into a checkpoint of its own, nor
    // wait there for another connection's write lock: it gives up at once instead.
    if (mConnection.isOpen() && mConnection.executeScript("PRAGMA wal_autocheckpoint = 0; PRAGMA busy_timeout = 0"))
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
        const qint64 beforePass = othersCommits();
        if (copyLogBack() && beforePass >= 0)
            startLogOver(beforePass);
    }
    mConnection.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
}

bool QZ_WalCheckpointer::copyLogBack()
{
    // The pass answers whether it met a lock, the frames in the log and the frames copied back.
    bool whole = false;
    mConnection.execute("PRAGMA wal_checkpoint(PASSIVE)", {}, [&whole](const QZ_SqlConnection::Row &row) {
        whole = row.toInt64(0) == 0 && row.toInt64(1) > 0 && row.toInt64(2) == row.toInt64(1);
        return false;
    });
    return whole;
}

void QZ_WalCheckpointer::startLogOver(qint64 othersCommitsBeforePass)
{
    // Asked once more before waiting for a turn, so that a busy writer is not kept waiting for
    // nothing; asked again in the turn, as a writer may have committed meanwhile.
    if (othersCommits() != othersCommitsBeforePass)
        return;
    mInWritersTurn([this, othersCommitsBeforePass] {
        if (!mConnection.executeScript("BEGIN IMMEDIATE"))
            return;
        // The schema version written back unchanged dirties one page and nothing else.
        const int version = othersCommits() == othersCommitsBeforePass ? mConnection.userVersion() : -1;
        const bool written = version >= 0 && mConnection.setUserVersion(version);
        mConnection.executeScript(written ? "COMMIT" : "ROLLBACK");
    });
}

qint64 QZ_WalCheckpointer::othersCommits()
{
    qint64 version = -1;
    mConnection.execute("PRAGMA data_version", {}, [&version](const QZ_SqlConnection::Row &row) {
        version = row.toInt64(0);
        return false;
    });
    return version;
}
