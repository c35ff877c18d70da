#pragma once

#include "QZ_LatestReportListener.h"

// The host hook: every watch's position, of a reply or a push alike, reaches a host application
// embedding the core as "qznoti_updateWearLoc" (QZ_SorvikCustom).
class QZ_HostPositionListener : public QZ_LatestReportListener {
public:
    void latestReportArrived(const QZ_LatestReport &report) override;
};
