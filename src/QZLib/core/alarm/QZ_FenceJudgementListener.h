#pragma once

#include "QZ_LatestReportListener.h"

// Each watch of a latest-data push is judged against its wearer's fences on its own position; a
// reply to a query brings no new position to judge.
class QZ_FenceJudgementListener : public QZ_LatestReportListener {
public:
    void latestReportArrived(const QZ_LatestReport &report) override;
};
