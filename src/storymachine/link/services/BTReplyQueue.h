#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>

// The one serial worker that reads the story server's replies: decrypting, inflating and parsing
// a reply of up to the inflate cap is too long a block for the main thread. Jobs run one at a
// time in the order queued, and each hands back what it made on the main thread in that order,
// to a receiver that is skipped once it has gone.
class BTReplyQueue : public QObject {
    Q_OBJECT
public:
    // What a job hands back: run on the main thread while its receiver lives.
    using Delivery = std::function<void()>;

    // Runs work on the worker after every job queued before it; work must not touch the receiver
    // (the main thread may delete it meanwhile), only the delivery it returns may.
    static void start(QObject *receiver, std::function<Delivery()> work);

    ~BTReplyQueue() override;

private:
    BTReplyQueue();
    static BTReplyQueue &shared();

    QThreadPool mWorker;
};
