#include "QZ_CollisionListener.h"

#include "QZ_AlertEnigne.h"
#include "QZ_GlobalData.h"
#include "QZ_LatestDataRecord.h"
#include "QZ_Localizable.h"
#include "QZ_WearerKey.h"

namespace {
// A cached switch as the setting screens and the status string store it: a boolean, a number, or
// a text read like a switch character or a number.
bool switchValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (QZ_WearerKey::isText(value)) {
        const QString text = value.toString().trimmed();
        return (!text.isEmpty() && QZ_LatestDataRecord::switchOn(text.at(0))) || QZ_WearerKey::int64Of(text) != 0;
    }
    return QZ_WearerKey::isNumber(value) && value.toDouble() != 0.0;
}
} // namespace

void QZ_CollisionListener::latestReportArrived(const QZ_LatestReport &report)
{
    if (!report.push || !QZ_LatestDataRecord::isCollision(report.hit))
        return;
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap device = data->getOneDeviceInfoByImei(report.imei);
    const bool collisionOn =
        switchValue(data->getOneDeviceSetWithKey(report.imei, QStringLiteral("cillSwh")).value(QStringLiteral("value")));
    if (device.isEmpty() || !collisionOn)
        return;
    const QString message = QLatin1Char('"') + device.value(QStringLiteral("wearName")).toString() + QLatin1Char('"')
                            + QZ_Localizable::text("的手表发生了碰撞");
    QZ_AlertEnigne::shareQZAlert()->announceWatchEvent(message, QZ_AlertEnigne::Sound::Alarm);
}
