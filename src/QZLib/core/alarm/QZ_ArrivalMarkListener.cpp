/*
 * Passes the stored record of a pushed report to the arrival judgement.
 */
#include "QZ_ArrivalMarkListener.h"

#include "QZ_AlertEnigne.h"

void QZ_ArrivalMarkListener::latestReportArrived(const QZ_LatestReport &report)
{
    if (report.push)
        QZ_AlertEnigne::shareQZAlert()->accordingToTLDJudgeLocMark(report.stored);
}
