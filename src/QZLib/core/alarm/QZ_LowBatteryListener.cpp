/*
 * Announces a falling battery once per limit, by comparing a report's level with the one before
 * it.
 */
#include "QZ_LowBatteryListener.h"

#include "QZ_AlertEnigne.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"

void QZ_LowBatteryListener::latestReportArrived(const QZ_LatestReport &report)
{
    if (!report.power || *report.power > kLowBatteryWatch || report.previousPower < 0)
        return;
    const QString wearName = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(report.imei).value(QStringLiteral("wearName")).toString();
    if (wearName.isEmpty())
        return;
    const int power = *report.power;
    QString text;
    // Taking the 20 and 10 of the messages as limits, 25 to 15 gives the second text and 15 to 9
    // the first; 25 to 9 gives only the first, and 15 to 12 none.
    if (power <= kLowBatteryAlarm && report.previousPower > kLowBatteryAlarm)
        text = QZ_Localizable::text("的手表电量低于10");
    else if (power > kLowBatteryAlarm && report.previousPower > kLowBatteryWatch)
        text = QZ_Localizable::text("的手表电量低于20");
    if (text.isEmpty())
        return;
    // One percent sign, in the alert and in the notification alike.
    const QString message = QLatin1Char('"') + wearName + QLatin1Char('"') + text + QLatin1Char('%');
    QZ_AlertEnigne::shareQZAlert()->announceWatchEvent(message, QZ_AlertEnigne::Sound::Light);
}
