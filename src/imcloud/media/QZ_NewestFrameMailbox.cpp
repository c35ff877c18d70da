/*
 * Passes pictures between threads through one locked slot: a flag admits a single queued delivery,
 * and newer pictures overwrite the waiting one until that delivery takes it.
 */
#include "QZ_NewestFrameMailbox.h"

#include <QMetaObject>

#include <utility>

QZ_NewestFrameMailbox::QZ_NewestFrameMailbox(QObject *context, std::function<void(const QImage &)> deliver)
    : mContext(context), mDeliver(std::move(deliver))
{
}

void QZ_NewestFrameMailbox::offer(const QImage &frame)
{
    {
        QMutexLocker lock(&mLock);
        mWaiting = frame;
        if (std::exchange(mPosted, true))
            return;
    }
    // Dropped with the context, which goes before this mailbox does.
    QMetaObject::invokeMethod(mContext, [this] { deliverWaiting(); }, Qt::QueuedConnection);
}

void QZ_NewestFrameMailbox::deliverWaiting()
{
    QImage frame;
    {
        QMutexLocker lock(&mLock);
        frame = std::exchange(mWaiting, {});
        // Cleared under the same lock as the take, so the next offer posts a new delivery.
        mPosted = false;
    }
    if (mDeliver)
        mDeliver(frame);
}
