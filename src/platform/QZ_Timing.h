#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Every delay and interval of the application goes through here, so a test can run a 60 s
// heartbeat or a 3600 s re-alarm in milliseconds by scaling time down.
class QZ_Timing {
public:
    // Real milliseconds for a nominal interval. Never below 0; a nominal non-zero interval stays >= 1 ms.
    static int scaled(qint64 nominalMsecs);
    static double scale();
    static void setScale(double factor); // 1.0 in the application; tests use e.g. 0.001

    // A single shot after the nominal delay; dropped if the context dies first.
    static void singleShot(qint64 nominalMsecs, const QObject *context, std::function<void()> action);
    // Starts (or restarts) a timer with a nominal interval.
    static void start(QTimer &timer, qint64 nominalMsecs);
};
