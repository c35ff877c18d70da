/*
 * Builds the wire records of the chat requests. The relation id goes through QZ_RX27Id::toJson(),
 * so one that came as the number 7 leaves as a number, one that came as "7" leaves as a text, and
 * a missing one as the empty text.
 */
#include "QZ_RX27ChatOps.h"

QJsonObject QZ_RX27RequestChat::Info::toJson() const
{
    return {{"relationshipId", relationshipId.toJson()},
            {"relationshipType", relationshipType},
            {"imei", imei},
            {"chatType", chatType},
            {"appChatId", appChatId},
            {"tellerChatId", tellerChatId},
            {"chatPassword", chatPassword}};
}

QJsonObject QZ_RX27SetMonitorPassword::Info::toJson() const
{
    return {{"relationshipId", relationshipId.toJson()}, {"imei", imei}, {"chatPassword", chatPassword}};
}

QJsonObject QZ_RX27ReportCallResult::Info::toJson() const
{
    return {{"nickName", nickName},
            {"relationshipId", relationshipId.toJson()},
            {"relationshipType", relationshipType},
            {"imei", imei},
            {"type", type},
            {"resultType", resultType}};
}
