/*
 * Answers the alarm engine's questions from the shared global data, except for the arrival marks,
 * which come from the standard preferences. Each answer is read afresh at the call.
 */
#include "QZ_GlobalDataAlertSource.h"

#include "QZ_GlobalData.h"
#include "QZ_Preferences.h"
#include "QZ_WearerKey.h"

QVariantMap QZ_GlobalDataAlertSource::deviceInfoByImei(const QString &imei) const
{
    return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei);
}

QList<QZ_GeoArea> QZ_GlobalDataAlertSource::fencesOfWearer(const QVariant &wearId) const
{
    return QZ_GlobalData::shareQZData()->getOneDeviceAlertAreas(wearId);
}

bool QZ_GlobalDataAlertSource::fenceAlarmSwitch(const QString &imei) const
{
    return QZ_GlobalData::shareQZData()->getCurDeviceAlertSwithWithImei(imei);
}

QVariantList QZ_GlobalDataAlertSource::enabledArrivalMarks(const QVariant &wearId) const
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    // Without a wearer key the preference name below would no longer belong to one wearer, so no
    // marks are returned.
    if (key.isEmpty())
        return {};
    const QString uid = QZ_GlobalData::shareQZData()->mLoginUidStr;
    return QZ_Preferences::standard().value(QStringLiteral("arrivalMarkState") + key + uid).toList();
}

bool QZ_GlobalDataAlertSource::beltAlarmSwitch(const QString &dropKey) const
{
    const QVariant value =
        QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(dropKey, QStringLiteral("beltSwh")).value(QStringLiteral("value"));
    // Text is read as a number, so "1" is on and "0" is off. QVariant's own conversion would take
    // a word such as "off" for true.
    if (value.typeId() == QMetaType::QString)
        return value.toString().toInt() != 0;
    return value.toBool();
}

bool QZ_GlobalDataAlertSource::isInBackground() const
{
    return QZ_GlobalData::shareQZData()->ApplicationState();
}
