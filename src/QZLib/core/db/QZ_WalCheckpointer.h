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
// a new log header. When no writer committed since the pass began, the thread makes that write
// itself, in a turn of the writers' queue, so that their next commit only appends; when one did,
// that commit has started the log over already or left frames the next pass copies, and a write of
// the thread would only append a page. Closing empties the log (TRUNCATE). A kill at any moment
// loses nothing: a checkpoint only copies what is committed.
class QZ_WalCheckpointer {
public:
    // Where SQLite would checkpoint on the committing thread by itself.
    static constexpr int kStartPages = 1000;

    // Runs work in a turn of the writers' queue, after the blocks handed in before it.
    using InWritersTurn = std::function<void(const std::function<void()> &work)>;

    QZ_WalCheckpointer(const QString &path, InWritersTurn inWritersTurn);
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
    // A write that changes nothing, to start a log copied whole over on this thread, unless a
    // writer has committed since othersCommitsBeforePass.
    void startLogOver(qint64 othersCommitsBeforePass);
    // Changes whenever another connection commits (PRAGMA data_version); -1 when unreadable.
    qint64 othersCommits();

    QZ_SqlConnection mConnection; // used by the thread alone once it runs
    const InWritersTurn mInWritersTurn;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mPassWanted = false; // a commit left the log long since the last pass began
    bool mStopping = false;
    std::thread mThread;
};
