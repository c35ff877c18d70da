/*
 * Converts a home-school event to and from a plain map, and builds one from an entry of the
 * server's log, which uses other keys.
 */
#include "HomeShoolEventInfo.h"

#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_SocketKeys.h"

QVariantMap HomeShoolEventInfo::toDicInfo() const
{
    // The keys have to match those in fromDicInfo, or a field would come back as its default.
    return {{QStringLiteral("time"), time},
            {QStringLiteral("info"), info},
            {QStringLiteral("eventCode"), eventCode},
            {QStringLiteral("eventSubCode"), eventSubCode},
            {QZ_SocketKeys::kContent, content}};
}

HomeShoolEventInfo HomeShoolEventInfo::fromDicInfo(const QVariantMap &record)
{
    HomeShoolEventInfo event;
    event.time = record.value(QStringLiteral("time")).toString();
    event.info = record.value(QStringLiteral("info")).toMap();
    event.eventCode = record.value(QStringLiteral("eventCode")).toInt();
    event.eventSubCode = record.value(QStringLiteral("eventSubCode")).toInt();
    event.content = record.value(QZ_SocketKeys::kContent).toString();
    return event;
}

HomeShoolEventInfo HomeShoolEventInfo::fromNetData(const QVariantMap &entry)
{
    HomeShoolEventInfo event;
    const QVariant content = entry.value(QZ_SocketKeys::kContent);
    // Content of another type is not turned into text: the number 5 gives an empty string.
    event.content = content.typeId() == QMetaType::QString ? content.toString() : QString();
    event.time = QZ_NewHomeSchoolConfigModel::safeGetDicStr(entry, QStringLiteral("tldTime"));
    // Text that is not a number gives 0, the same as the default code.
    event.eventCode = QZ_NewHomeSchoolConfigModel::safeGetDicStr(entry, QStringLiteral("alertMsgCode")).toInt();
    event.eventSubCode = QZ_NewHomeSchoolConfigModel::safeGetDicStr(entry, QStringLiteral("alertMsgSubcode")).toInt();
    return event;
}
