#include "QZ_HomeSchoolEventsListener.h"

#include "QZ_NewHomeSchoolManager.h"

void QZ_HomeSchoolEventsListener::latestReportArrived(const QZ_LatestReport &report)
{
    QZ_NewHomeSchoolManager::shareManager()->trakerLocationUpdate({report.stored});
}
