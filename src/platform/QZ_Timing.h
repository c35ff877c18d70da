#pragma once

#include <QObject>
#include <functional>

// Every delay of the application goes through here (repeating and restartable ones through
// QZ_Timer). The application runs on real time. Tests scale real time down, or switch on manual
// mode: shots and timers then wait for virtual time, which passes only when the test advances
// it, and the same call moves QZ_Clock and the widgets' animations. Manual mode is for the main
// thread only.
class QZ_Timing {
public:
    // Real milliseconds for a nominal interval. Never below 0; a nominal non-zero interval stays >= 1 ms.
    static int scaled(qint64 nominalMsecs);
    static double scale();
    static void setScale(double factor); // 1.0 in the application; tests use e.g. 0.001

    // Runs the action once after the delay; dropped if the context dies first.
    static void singleShot(qint64 msecs, const QObject *context, std::function<void()> action);

    // Switching either way drops what is still pending on virtual time (a timer started under
    // manual mode then never fires).
    static void setManual(bool manual);
    static bool isManual();
    // Lets msecs of virtual time pass: every shot and timer due within them fires in time order
    // (a repeating timer as often as it comes due, a shot scheduled meanwhile when it falls
    // inside the span), and the clock and the animations stand at each one's time when it fires.
    // Before each step, calls already queued on the event loop are delivered, as the loop would.
    static void advance(qint64 msecs);
};
