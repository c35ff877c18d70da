#include "PeriodInfo.h"

#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_SocketKeys.h"

QVariantMap PeriodInfo::toDicInfo() const
{
    return {{QStringLiteral("wearerId"), wearerId}, {QZ_SocketKeys::kImei, imei},
            {QStringLiteral("name"), name},         {QStringLiteral("type"), type},
            {QStringLiteral("startTime"), startTime}, {QStringLiteral("endTime"), endTime},
            {QStringLiteral("weekType"), weekType}, {QStringLiteral("enabled"), enabled},
            {QStringLiteral("eachEnabled"), eachEnabled}, {QZ_SocketKeys::kId, timeId}};
}

void PeriodInfo::fromDicInfo(const QVariantMap &record)
{
    const auto text = [&record](const char *key) {
        return QZ_NewHomeSchoolConfigModel::safeGetDicStr(record, QString::fromLatin1(key));
    };
    wearerId = text("wearerId");
    imei = text("imei");
    timeId = text("id");
    name = text("name");
    type = text("type");
    startTime = text("startTime");
    endTime = text("endTime");
    weekType = text("weekType");
    enabled = text("enabled");
    eachEnabled = text("eachEnabled");
}
