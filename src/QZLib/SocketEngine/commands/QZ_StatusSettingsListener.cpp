/*
 * Uses a report's status string twice: in a pushed report for the strap state, which goes to the
 * alarm engine, then in every report for the settings. An empty status is ignored.
 */
#include "QZ_StatusSettingsListener.h"

#include "QZ_AlertEnigne.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_LatestDataRecord.h"
#include "QZ_SocketKeys.h"

using namespace QZ_SocketKeys;

void QZ_StatusSettingsListener::latestReportArrived(const QZ_LatestReport &report)
{
    if (report.status.isEmpty())
        return;
    if (report.push) {
        // Without a strap reading no alarm call is made, but the settings below are still handled.
        if (const auto takenOff = QZ_LatestDataRecord::takenOffOf(report.status))
            QZ_AlertEnigne::shareQZAlert()->handleWatchDropInfo({{kImei, report.imei},
                                                                 {QStringLiteral("value"), *takenOff},
                                                                 {QStringLiteral("key"), QStringLiteral("drop")}});
    }
    const QVariantList entries = QZ_LatestDataRecord::statusSettings(report.status);
    if (entries.isEmpty())
        return;
    QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(report.imei, entries);
    // Published after the save, so that a receiver reading the cache finds the new entries.
    QZ_DeviceNotices::publish({QZ_DeviceChanged::What::Settings, report.imei, {}});
}
