#pragma once

#include "QZ_LatestReport.h"

// One concern that acts on every latest-data report once the cache has stored it; registered with
// QZ_LatestReportListeners for its stage.
class QZ_LatestReportListener {
public:
    virtual ~QZ_LatestReportListener() = default;
    virtual void latestReportArrived(const QZ_LatestReport &report) = 0;
};
