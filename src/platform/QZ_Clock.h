#pragma once

#include <QDateTime>

// "Now" for the whole application. Tests pin it to a fixed instant or move it forward; virtual
// time (QZ_Timing's manual mode) moves it as it passes.
class QZ_Clock {
public:
    static QDateTime now();            // local time
    static QDateTime nowUtc();
    static qint64 currentMSecsSinceEpoch();

    static void setFixedNow(const QDateTime &instant); // an invalid instant returns to the real clock
    static void advance(qint64 msecs);                  // moves a fixed instant, or the real clock, forward
    static void reset();                                // the real clock, unmoved
};
