#pragma once

#include "QZ_SqlConnection.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A serial queue with its own thread and its own connection to one database file: blocks run one
// at a time, in the order they were handed in, and the caller waits for its block to finish.
class QZ_DatabaseQueue {
public:
    using Block = std::function<void(QZ_SqlConnection &db)>;

    // The connection is opened on the queue's thread; a file that cannot be opened leaves a closed
    // connection on which every statement fails.
    explicit QZ_DatabaseQueue(const QString &path);
    // Runs the blocks already handed in, then closes the connection.
    ~QZ_DatabaseQueue();
    QZ_DatabaseQueue(const QZ_DatabaseQueue &) = delete;
    QZ_DatabaseQueue &operator=(const QZ_DatabaseQueue &) = delete;

    // Runs the block on the queue and returns when it has finished. A block that itself calls
    // inDatabase runs the inner block at once (waiting for itself would never end).
    void inDatabase(const Block &block);
    // Runs the block inside one transaction, committed when the block returns true.
    void inTransaction(const std::function<bool(QZ_SqlConnection &db)> &block);

private:
    struct Job;
    void run(const QString &path);

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::shared_ptr<Job>> mJobs;
    bool mStopping = false;
    std::thread mThread;
};
