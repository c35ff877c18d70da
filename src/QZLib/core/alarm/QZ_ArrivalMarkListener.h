#pragma once

#include "QZ_LatestReportListener.h"

// Each watch of a latest-data push is judged against its wearer's location marks for an arrival;
// a reply to a query brings no new position to judge.
class QZ_ArrivalMarkListener : public QZ_LatestReportListener {
public:
    void latestReportArrived(const QZ_LatestReport &report) override;
};
