#pragma once

#include "QZ_LatestReportListener.h"

// The setting groups a report carries besides its status string (connection and ring modes, SMS
// location, automatic power, 24-hour clock, the WiFi switch), each saved whole into the settings
// cache.
class QZ_ReportSettingsListener : public QZ_LatestReportListener {
public:
    void latestReportArrived(const QZ_LatestReport &report) override;
};
