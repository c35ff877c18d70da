#pragma once

#include <QStringList>

// What went wrong in a demo run, gathered from every tour: a tour that stopped before its last
// step, or a tap that landed on something other than what it was meant for (an alert that came up
// under it, say). The driver's last line counts them and the run fails on any.
class QZ_DemoReport {
public:
    static void tourStopped(const QString &tour, const QString &why);
    static void tapMissed(const QString &meant, const QString &hit);
    static const QStringList &stoppedTours();
    static const QStringList &missedTaps();
};
