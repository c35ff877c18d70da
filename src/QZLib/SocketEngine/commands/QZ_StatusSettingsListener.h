#pragma once

#include "QZ_LatestReportListener.h"

// The settings a report's status string carries, into the settings cache with a QZ_DeviceChanged
// (Settings) notice; for the server's push also the strap-drop ("taken off") report to the
// alarm engine, which alone brings a fresh reading of the strap.
class QZ_StatusSettingsListener : public QZ_LatestReportListener {
public:
    void latestReportArrived(const QZ_LatestReport &report) override;
};
