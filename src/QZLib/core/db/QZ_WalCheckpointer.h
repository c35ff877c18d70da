#pragma once

#include "QZ_SqlConnection.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Copies one database file's write-ahead log back into the file on a thread and a connection of
// its own, so that no commit on its writer's thread pays for the copy and the sync that ends it.
// The writing connection hands each commit's log length to logGrew. From kStartPages on the
// thread checkpoints without waiting for anyone (PASSIVE): writers and readers go on meanwhile,
// and the first write after a pass that copied the whole log starts the log over. Writes too close
// together for a pass to catch up would let the log grow without end, so a commit that leaves it at
// kLimitPages or more waits while the thread copies and empties it (TRUNCATE); closing empties it
// too. A kill at any moment loses nothing: a checkpoint only copies what is committed already.
class QZ_WalCheckpointer {
public:
    // Where SQLite would checkpoint on the committing thread by itself.
    static constexpr int kStartPages = 1000;
    static constexpr int kLimitPages = 4 * kStartPages;

    explicit QZ_WalCheckpointer(const QString &path);
    // Waits for the pass that is running, then empties the log.
    ~QZ_WalCheckpointer();
    QZ_WalCheckpointer(const QZ_WalCheckpointer &) = delete;
    QZ_WalCheckpointer &operator=(const QZ_WalCheckpointer &) = delete;

    // False when its connection could not open: the writers then have to checkpoint themselves.
    bool isRunning() const { return mThread.joinable(); }
    // Called on the committing thread, holding no lock of the file: a comparison for a short log,
    // a wake-up for a long one, and a wait until it is emptied for one at the limit.
    void logGrew(int logPages);

private:
    void run();

    QZ_SqlConnection mConnection; // used by the thread alone once it runs
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mEmptied;
    int mLogPages = 0; // the longest log reported since the last pass began
    std::uint64_t mEmptyings = 0;
    bool mStopping = false;
    std::thread mThread;
};
