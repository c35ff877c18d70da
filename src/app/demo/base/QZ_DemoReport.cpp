/*
 * Two process-wide lists, created on first use and only added to here, gather stopped tours and
 * missed taps; each entry also goes to stderr as it is added, so the log places it among the run's
 * other lines.
 */
#include "QZ_DemoReport.h"

#include <QTextStream>

namespace {
QStringList &stopped()
{
    static QStringList tours;
    return tours;
}
QStringList &missed()
{
    static QStringList taps;
    return taps;
}
} // namespace

void QZ_DemoReport::tourStopped(const QString &tour, const QString &why)
{
    QTextStream(stderr) << "demo: error: the " << tour << " tour stopped: " << why << "\n";
    stopped() << tour + QStringLiteral(" (") + why + QLatin1Char(')');
}

void QZ_DemoReport::tapMissed(const QString &meant, const QString &hit)
{
    QTextStream(stderr) << "demo: error: a tap meant for " << meant << " landed on " << hit << "\n";
    missed() << meant;
}

const QStringList &QZ_DemoReport::stoppedTours()
{
    return stopped();
}

const QStringList &QZ_DemoReport::missedTaps()
{
    return missed();
}
