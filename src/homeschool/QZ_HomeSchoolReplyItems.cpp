#include "QZ_HomeSchoolReplyItems.h"

#include "QZ_NewHomeSchoolConfigModel.h"

#include <QVariantMap>

#include <initializer_list>

namespace {
bool readable(const QVariant &entry, std::initializer_list<const char *> keys)
{
    if (entry.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap record = entry.toMap();
    bool ok = true;
    for (const char *key : keys)
        QZ_NewHomeSchoolConfigModel::safeGetDicStr(record, QString::fromLatin1(key), &ok);
    return ok;
}

// An absent list is an empty one; a present one holds readable records only.
bool readableList(const QVariantMap &item, const char *key, std::initializer_list<const char *> keys)
{
    const QVariant list = item.value(QString::fromLatin1(key));
    if (!list.isValid() || list.isNull())
        return true;
    if (list.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant &entry : list.toList())
        if (!readable(entry, keys))
            return false;
    return true;
}
} // namespace

std::optional<QVariantList> QZ_HomeSchoolReplyItems::items(const QVariant &data)
{
    if (!data.isValid() || data.isNull())
        return QVariantList();
    if (data.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = data.toList();
    for (const QVariant &entry : list)
        if (!readable(entry, {"order", "id", "wearerId", "lastUpdateTime", "result"}))
            return std::nullopt;
    return list;
}

bool QZ_HomeSchoolReplyItems::configItemsReadable(const QVariant &data)
{
    if (data.typeId() != QMetaType::QVariantList)
        return true;
    for (const QVariant &entry : data.toList()) {
        if (!readable(entry, {}))
            return false;
        const QVariantMap item = entry.toMap();
        if (!readableList(item, "locationInfos", {"id", "wearerId", "imei", "type", "lastUpdateTime", "deviation", "mac"})
            || !readableList(item, "locationTimes",
                             {"id", "wearerId", "imei", "type", "lastUpdateTime", "name", "startTime", "endTime",
                              "weekType", "enabled", "eachEnabled"})
            || !readableList(item, "alertLogs", {"wearerId", "tldTime", "alertMsgCode", "alertMsgSubcode"}))
            return false;
    }
    return true;
}
