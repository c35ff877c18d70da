#pragma once

#include "QZ_SqlConnection.h"
#include "QZ_WalCheckpointer.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// A serial queue over one connection to one database file: blocks run one at a time, in the order
// they were handed in, and the caller waits for its block to finish. A block runs on its caller's
// thread once its turn comes (no hand-over to another thread per call); the connection is used by
// one block at a time and never by two threads at once. Its commits leave the log's checkpoints
// to a thread of their own (QZ_WalCheckpointer), so a block never waits for the file's sync; that
// thread's one write, which starts the log over, takes a turn in the queue like any block.
class QZ_DatabaseQueue {
public:
    // A file that cannot be opened leaves a closed connection on which every statement fails.
    explicit QZ_DatabaseQueue(const QString &path);
    // Waits for the block that is running, then closes the connection.
    ~QZ_DatabaseQueue();
    QZ_DatabaseQueue(const QZ_DatabaseQueue &) = delete;
    QZ_DatabaseQueue &operator=(const QZ_DatabaseQueue &) = delete;

    // Runs block(connection) in its turn and returns when it has finished. A block that itself
    // calls inDatabase runs the inner block at once (waiting for itself would never end).
    template <typename Block>
    void inDatabase(Block &&block)
    {
        const Turn turn(*this);
        block(mConnection);
    }
    // Runs the block inside one transaction, committed when the block returns true.
    void inTransaction(const std::function<bool(QZ_SqlConnection &db)> &block);
    // Blocks run so far, nested ones not counted: each is one wait of its caller and at most one
    // transaction.
    std::uint64_t blocksRun() const { return mBlocksRun.load(); }

private:
    // Holds the queue from its construction to its destruction; nested turns of the holding thread
    // pass straight through.
    class Turn {
    public:
        // A counted turn adds one to blocksRun unless it is nested.
        enum class Counted { Yes, No };
        explicit Turn(QZ_DatabaseQueue &queue, Counted counted = Counted::Yes);
        ~Turn();
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

    private:
        QZ_DatabaseQueue &mQueue;
        bool mNested;
    };
    // Runs work on the calling thread in a turn of its own, not counted in blocksRun: the
    // checkpointer's write, which no caller of the queue waits for as a block of its own.
    void runInTurn(const std::function<void()> &work);
    void passTurn();

    // The turns outlive the checkpointer, which takes one to start the log over.
    std::mutex mMutex;
    std::condition_variable mTurnPassed;
    std::uint64_t mNextTicket = 0; // handed to the next caller
    std::uint64_t mServing = 0;    // the ticket whose block may run
    std::atomic<std::thread::id> mHolder{};
    std::atomic<std::uint64_t> mBlocksRun{0};
    QZ_WalCheckpointer mCheckpointer; // closed after the connection, so that it empties the log last
    QZ_SqlConnection mConnection;
};
