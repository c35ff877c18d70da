/*
 * Passes the stored record of a pushed report to the fence judgement.
 */
#include "QZ_FenceJudgementListener.h"

#include "QZ_AlertEnigne.h"

void QZ_FenceJudgementListener::latestReportArrived(const QZ_LatestReport &report)
{
    if (report.push)
        QZ_AlertEnigne::shareQZAlert()->accordingToTLDJudgeWarnings(report.stored);
}
