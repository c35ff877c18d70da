#pragma once

#include "QZ_LatestReportListener.h"

// The collision alarm of a named watch whose collision switch is on, when the server's push
// reports a collision; a reply to a query repeats an old one. An alert in front; in the background
// a local notification with the alarm sound.
class QZ_CollisionListener : public QZ_LatestReportListener {
public:
    void latestReportArrived(const QZ_LatestReport &report) override;
};
