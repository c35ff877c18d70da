/*
 * Passes the stored values of each latest report on to the host hook.
 */
#include "QZ_HostPositionListener.h"

#include "QZ_SorvikCustom.h"

void QZ_HostPositionListener::latestReportArrived(const QZ_LatestReport &report)
{
    QZ_SorvikCustom::QZZQ_HandleTLD(report.stored);
}
