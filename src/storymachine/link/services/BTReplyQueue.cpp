#include "BTReplyQueue.h"

#include <QCoreApplication>
#include <QPointer>

BTReplyQueue::BTReplyQueue() : QObject(QCoreApplication::instance())
{
    mWorker.setMaxThreadCount(1);
    mWorker.setObjectName(QStringLiteral("story replies"));
}

BTReplyQueue::~BTReplyQueue()
{
    // Jobs still running post to this object, which is still whole here; what they post goes
    // with it.
    mWorker.waitForDone();
}

BTReplyQueue &BTReplyQueue::shared()
{
    // Goes with the application object, after its event loop: no delivery is left to make then.
    static QPointer<BTReplyQueue> queue;
    if (!queue)
        queue = new BTReplyQueue;
    return *queue;
}

void BTReplyQueue::start(QObject *receiver, std::function<Delivery()> work)
{
    BTReplyQueue &queue = shared();
    const QPointer<QObject> guard(receiver);
    queue.mWorker.start([&queue, guard, work = std::move(work)] {
        Delivery delivery = work();
        // Posted to the queue, which lives on the main thread: one receiver for every job keeps
        // their order, and the receiver is looked at only there.
        QMetaObject::invokeMethod(
            &queue,
            [guard, delivery = std::move(delivery)] {
                if (guard)
                    delivery();
            },
            Qt::QueuedConnection);
    });
}
