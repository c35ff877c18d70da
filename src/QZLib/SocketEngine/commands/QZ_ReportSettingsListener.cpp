/*
 * Saves each settings group of a report in the shared data under its imei, in order.
 */
#include "QZ_ReportSettingsListener.h"

#include "QZ_GlobalData.h"

void QZ_ReportSettingsListener::latestReportArrived(const QZ_LatestReport &report)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    for (const QVariantList &group : report.settings)
        data->saveOneDeviceSetWithSetArr(report.imei, group);
}
