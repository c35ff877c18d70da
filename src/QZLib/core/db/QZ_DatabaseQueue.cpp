/*
 * Serves callers by numbered tickets: a turn takes the next number, sleeps until that number is
 * served, and passes service on when destroyed. The holder's thread id lets a nested turn skip the
 * wait. Checkpoint work goes through the same turns.
 */
#include "QZ_DatabaseQueue.h"

QZ_DatabaseQueue::Turn::Turn(QZ_DatabaseQueue &queue, Counted counted)
    : mQueue(queue), mNested(queue.mHolder.load() == std::this_thread::get_id())
{
    if (mNested)
        return;
    std::unique_lock lock(mQueue.mMutex);
    const std::uint64_t ticket = mQueue.mNextTicket++;
    mQueue.mTurnPassed.wait(lock, [this, ticket] { return mQueue.mServing == ticket; });
    mQueue.mHolder.store(std::this_thread::get_id());
    if (counted == Counted::Yes)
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
    // Waiters share one condition but wait for different tickets, so waking just one could wake
    // the wrong thread and stall the queue.
    mTurnPassed.notify_all();
}

void QZ_DatabaseQueue::runInTurn(const std::function<void()> &work)
{
    const Turn turn(*this, Turn::Counted::No);
    work();
}

QZ_DatabaseQueue::QZ_DatabaseQueue(const QString &path)
    : mCheckpointer(path, [this](const std::function<void()> &work) { runInTurn(work); }), mConnection(path)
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
        // If BEGIN fails, as it does inside an open transaction, the block is not run at all.
        if (!db.execute("BEGIN"))
            return;
        db.execute(block(db) ? "COMMIT" : "ROLLBACK");
    });
}
