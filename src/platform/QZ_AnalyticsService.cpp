/*
 * Keeps the start-up values in one process-wide object, where a non-empty app key counts as
 * started.
 */
#include "QZ_AnalyticsService.h"

QZ_AnalyticsService &QZ_AnalyticsService::shared()
{
    static QZ_AnalyticsService service;
    return service;
}

void QZ_AnalyticsService::startWithAppKey(const QString &appKey, int reportPolicy, const QString &channelId)
{
    mAppKey = appKey;
    mReportPolicy = reportPolicy;
    mChannelId = channelId;
}
