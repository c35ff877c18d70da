#pragma once

#include "QZ_LatestReportListener.h"

// Each watch's reported position, as it came and before the cache stores it, goes to the shared
// manager's home-school event engine (trakerLocationUpdate), which judges it against the wearer's
// home, school and periods.
class QZ_HomeSchoolEventsListener : public QZ_LatestReportListener {
public:
    void latestReportArrived(const QZ_LatestReport &report) override;
};
