#pragma once

#include "QZ_LatestReport.h"

// One concern that acts on every latest-data report, before or once the cache has stored it as its
// stage says; registered with QZ_LatestReportListeners for that stage.
class QZ_LatestReportListener {
public:
    virtual ~QZ_LatestReportListener() = default;
    virtual void latestReportArrived(const QZ_LatestReport &report) = 0;
};
