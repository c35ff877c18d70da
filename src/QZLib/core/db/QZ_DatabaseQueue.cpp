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
    if (!mNested)
        mQueue.passTurn();
}

void QZ_DatabaseQueue::passTurn()
{
    {
        std::lock_guard lock(mMutex);
        mHolder.store(std::thread::id());
        ++mServing;
    }
    mTurnPassed.notify_all();
}

bool QZ_DatabaseQueue::runIfIdle(const std::function<void()> &work)
{
    {
        std::lock_guard lock(mMutex);
        if (mServing != mNextTicket)
            return false;
        ++mNextTicket;
        mHolder.store(std::this_thread::get_id());
    }
    work();
    passTurn();
    return true;
}

QZ_DatabaseQueue::QZ_DatabaseQueue(const QString &path)
    : mCheckpointer(path, [this](const std::function<void()> &work) { return runIfIdle(work); }), mConnection(path)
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
