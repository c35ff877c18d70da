#pragma once

#include <QElapsedTimer>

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
