#pragma once

#include "QZ_SqlConnection.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Copies one database file's write-ahead log back into the file on a thread and a connection of
// its own, so that no commit on its writer's thread pays for the copy and the syncs around it.
// The writing connection hands each commit's log length to logGrew. From kStartPages on the
// thread checkpoints without waiting for anyone (PASSIVE): writers and readers go on meanwhile.
// The first write after a pass that copied the whole log starts the log over, writing and syncing
// a new log header. The thread makes that write itself right after such a pass when the writers
// are idle, so that their next commit only appends; it never waits for them, nor does a block of
// theirs meet it half-way (else the writers' next commit starts the log over, as it would anyway).
// Closing empties the log (TRUNCATE). A kill at any moment loses nothing: a checkpoint only copies
// what is committed.
class QZ_WalCheckpointer {
public:
    // Where SQLite would checkpoint on the committing thread by itself.
    static constexpr int kStartPages = 1000;

    // Runs work at once and returns true when none of the writers' blocks runs or waits; returns
    // false, without running it, otherwise.
    using WhenIdle = std::function<bool(const std::function<void()> &work)>;

    QZ_WalCheckpointer(const QString &path, WhenIdle whenIdle);
    // Waits for the pass that is running, then empties the log.
    ~QZ_WalCheckpointer();
    QZ_WalCheckpointer(const QZ_WalCheckpointer &) = delete;
    QZ_WalCheckpointer &operator=(const QZ_WalCheckpointer &) = delete;

    // False when its connection could not open: the writers then have to checkpoint themselves.
    bool isRunning() const { return mThread.joinable(); }
    // Called on the committing thread: a comparison for a short log, a wake-up for a long one.
    void logGrew(int logPages);

private:
    void run();
    // One pass; true when it copied the whole log back.
    bool copyLogBack();
    // A write that changes nothing, to start a log copied whole over on this thread.
    void startLogOver();
    // Changes whenever another connection commits (PRAGMA data_version); -1 when unreadable.
    qint64 othersCommits();

    QZ_SqlConnection mConnection; // used by the thread alone once it runs
    const WhenIdle mWhenIdle;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mPassWanted = false; // a commit left the log long since the last pass began
    bool mStopping = false;
    std::thread mThread;
};
