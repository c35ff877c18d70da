#include "QZ_DatabaseQueue.h"

QZ_DatabaseQueue::Turn::Turn(QZ_DatabaseQueue &queue)
    : mQueue(queue), mNested(queue.mHolder.load() == std::this_thread::get_id())
{
    if (mNested)
        return;
    std::unique_lock lock(mQueue.mMutex);
    const std::uint64_t ticket = mQueue.mNextTicket++;
    mQueue.mTurnPassed.wait(lock, [this, ticket] { return mQueue.mServing == ticket; });
    mQueue.mHolder.store(std::this_thread::get_id());
    ++mQueue.mBlocksRun;
}

QZ_DatabaseQueue::Turn::~Turn()
{
    if (mNested)
        return;
    {
        std::lock_guard lock(mQueue.mMutex);
        mQueue.mHolder.store(std::thread::id());
        ++mQueue.mServing;
    }
    mQueue.mTurnPassed.notify_all();
}

QZ_DatabaseQueue::QZ_DatabaseQueue(const QString &path)
    : mCheckpointer(path), mConnection(path)
{
    if (mCheckpointer.isRunning())
        mConnection.handOverCheckpoints([this](int logPages) { mCheckpointer.logGrew(logPages); });
}

QZ_DatabaseQueue::~QZ_DatabaseQueue()
{
    const Turn last(*this);
}

void QZ_DatabaseQueue::inTransaction(const std::function<bool(QZ_SqlConnection &db)> &block)
{
    inDatabase([&block](QZ_SqlConnection &db) {
        if (!db.execute("BEGIN"))
            return;
        db.execute(block(db) ? "COMMIT" : "ROLLBACK");
    });
}
