#pragma once

#include "QZ_LatestReportListener.h"

// The low-battery alarm of a named watch: once when a report crosses 20 % downwards and once when
// it crosses 10 %, against the battery cached before the report. An alert in front; in the
// background a local notification with the light alarm sound.
class QZ_LowBatteryListener : public QZ_LatestReportListener {
public:
    static constexpr int kLowBatteryWatch = 20;
    static constexpr int kLowBatteryAlarm = 10;

    void latestReportArrived(const QZ_LatestReport &report) override;
};
