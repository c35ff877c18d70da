/*
 * Reads typed fields out of a device record and makes changed copies of such records. The
 * functions that change a record take it by value, so the caller's map stays as it was and the
 * returned one has to be stored in its place; keys they do not name come through unchanged.
 */
#include "QZ_RX27Device.h"

#include "QZ_RX27Field.h"
#include "QZ_WebImageLoader.h"

#include <QJsonValue>
#include <limits>

namespace {
const QString kNickName = QStringLiteral("nickName");
} // namespace

QZ_RX27Device QZ_RX27Device::fromRecord(const QVariantMap &record)
{
    // Going through QJsonValue lets the record share the lenient readers of the replies. A key the
    // record lacks becomes JSON null, which reads as empty, none or false.
    const auto value = [&record](const char *key) { return QJsonValue::fromVariant(record.value(QLatin1String(key))); };
    const auto text = [&value](const char *key) { return QZ_RX27Field::text(value(key)); };
    QZ_RX27Device device;
    device.imei = text("imei");
    device.nickName = text("nickName");
    device.sex = text("sex");
    device.birthday = text("birthday");
    device.mobile = text("mobile");
    device.imgServer = text("imgServer");
    device.relationshipId = QZ_RX27Id::fromVariant(record.value(QStringLiteral("relationshipId")));
    const std::optional<qint64> type = QZ_RX27Field::whole(value("relationshipType"));
    // The range is checked before narrowing: 4294967298 cut to 32 bits would come out as type 2,
    // whereas here it falls back to 1.
    device.relationshipType = type && *type >= std::numeric_limits<int>::min() && *type <= std::numeric_limits<int>::max() ? int(*type) : 1;
    device.relationshipName = text("relationshipName");
    device.relationshipMobile = text("relationshipMobile");
    device.relationshipPicture = text("relationshipPicture");
    device.relationshipEnable = QZ_RX27Field::whole(value("relationshipEnable"));
    device.isAdmin = QZ_RX27Field::flag(value("isAdmin"));
    device.chatId = text("chatId");
    device.relationshipChatId = text("relationshipChatId");
    device.chatPassword = text("chatPassword");
    return device;
}

QString QZ_RX27Device::portraitUrl(const QString &server, const QString &path)
{
    if (server.isEmpty() || path.isEmpty())
        return {};
    const QString url = server + path;
    return QZ_WebImageLoader::isLoadable(url) ? url : QString();
}

QVariantMap QZ_RX27Device::withWearName(QVariantMap record)
{
    // Without a "nickName" key an earlier "wearName" stays; a nickname that is there but empty is
    // copied and blanks it.
    if (record.contains(kNickName))
        record.insert(QStringLiteral("wearName"), record.value(kNickName));
    return record;
}

QVariantMap QZ_RX27Device::withChatPassword(QVariantMap record, const QString &password)
{
    record.insert(QStringLiteral("chatPassword"), password);
    return record;
}

QVariantMap QZ_RX27Device::withAdmin(QVariantMap record, bool isAdmin)
{
    // Stored as a boolean whatever type the service used; flag() reads both forms.
    record.insert(QStringLiteral("isAdmin"), isAdmin);
    return record;
}

QVariantMap QZ_RX27Device::approved(QVariantMap record)
{
    record.insert(QStringLiteral("relationshipEnable"), 1);
    return record;
}

QVariantMap QZ_RX27Device::withOwnEntry(QVariantMap record, const QJsonObject &entry)
{
    // Only keys absent from the entry keep the record's value: an empty text or a null in the
    // entry overwrites too.
    for (auto it = entry.constBegin(); it != entry.constEnd(); ++it)
        record.insert(it.key(), it.value().toVariant());
    return record;
}
