#pragma once

#include <QImage>
#include <QMutex>
#include <QPointer>

#include <functional>

// Hands decoded pictures from a streaming thread to a receiver's thread, keeping only the newest:
// a receiver that falls behind skips pictures instead of queueing every one, so at most one
// delivery is ever waiting.
class QZ_NewestFrameMailbox {
public:
    // The receiver lives on `context`'s thread; `deliver` runs there.
    QZ_NewestFrameMailbox(QObject *context, std::function<void(const QImage &)> deliver);

    // From any thread: replaces the waiting picture, or posts one delivery when none is waiting.
    void offer(const QImage &frame);

private:
    void deliverWaiting();

    QPointer<QObject> mContext;
    std::function<void(const QImage &)> mDeliver;
    QMutex mLock;
    QImage mWaiting;
    bool mPosted = false;
};
