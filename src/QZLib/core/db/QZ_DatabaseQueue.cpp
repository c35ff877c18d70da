#include "QZ_DatabaseQueue.h"

namespace {
thread_local QZ_SqlConnection *tConnectionOfThisQueueThread = nullptr;
} // namespace

struct QZ_DatabaseQueue::Job {
    Block block;
    bool done = false;
};

QZ_DatabaseQueue::QZ_DatabaseQueue(const QString &path)
    : mThread([this, path] { run(path); })
{
}

QZ_DatabaseQueue::~QZ_DatabaseQueue()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
}

void QZ_DatabaseQueue::run(const QString &path)
{
    QZ_SqlConnection connection(path);
    tConnectionOfThisQueueThread = &connection;
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
        if (mJobs.empty())
            break; // stopping, and nothing is left to run
        std::shared_ptr<Job> job = mJobs.front();
        mJobs.pop_front();
        lock.unlock();
        job->block(connection);
        lock.lock();
        job->done = true;
        mWake.notify_all();
    }
    tConnectionOfThisQueueThread = nullptr;
}

void QZ_DatabaseQueue::inDatabase(const Block &block)
{
    if (std::this_thread::get_id() == mThread.get_id()) {
        block(*tConnectionOfThisQueueThread);
        return;
    }
    auto job = std::make_shared<Job>();
    job->block = block;
    std::unique_lock lock(mMutex);
    mJobs.push_back(job);
    mWake.notify_all();
    mWake.wait(lock, [&job] { return job->done; });
}

void QZ_DatabaseQueue::inTransaction(const std::function<bool(QZ_SqlConnection &db)> &block)
{
    inDatabase([&block](QZ_SqlConnection &db) {
        if (!db.execute("BEGIN"))
            return;
        db.execute(block(db) ? "COMMIT" : "ROLLBACK");
    });
}
