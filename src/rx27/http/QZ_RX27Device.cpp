#include "QZ_RX27Device.h"

#include "QZ_RX27Field.h"

#include <QJsonValue>
#include <limits>

QZ_RX27Device QZ_RX27Device::fromRecord(const QVariantMap &record)
{
    const auto value = [&record](const char *key) { return QJsonValue::fromVariant(record.value(QLatin1String(key))); };
    QZ_RX27Device device;
    device.imei = QZ_RX27Field::text(value("imei"));
    device.relationshipId = QZ_RX27Id::fromVariant(record.value(QStringLiteral("relationshipId")));
    const std::optional<qint64> type = QZ_RX27Field::whole(value("relationshipType"));
    device.relationshipType = type && *type >= std::numeric_limits<int>::min() && *type <= std::numeric_limits<int>::max() ? int(*type) : 1;
    device.chatId = QZ_RX27Field::text(value("chatId"));
    device.relationshipChatId = QZ_RX27Field::text(value("relationshipChatId"));
    device.chatPassword = QZ_RX27Field::text(value("chatPassword"));
    device.nickName = QZ_RX27Field::text(value("nickName"));
    device.isAdmin = QZ_RX27Field::flag(value("isAdmin"));
    return device;
}
