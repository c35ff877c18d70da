#pragma once

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

// Nanoseconds one run of work takes, averaged over as many runs as fit in roundNanos.
template<typename Work>
double nanosPerRun(qint64 roundNanos, Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    long runs = 0;
    while (timer.nsecsElapsed() < roundNanos) {
        work();
        ++runs;
    }
    return double(timer.nsecsElapsed()) / runs;
}

// The middle of several rounds' figures: one slow round from a busy machine does not move it.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds the calling thread has spent ready to run but waiting for a CPU (Linux's schedstat),
// 0 where the system does not say. Taken off a block's wall time it leaves what the block itself
// cost, waits for the disk and for locks included, on a machine other programs keep busy.
inline qint64 runQueueWaitNanos()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}
