/*
 * Writes the requests that add, change and remove a contact. The relationshipId is a plain string
 * here and goes out as a JSON text, whereas the contact's own id keeps its JSON type.
 */
#include "QZ_RX27ContactOps.h"

QJsonObject QZ_RX27AddContact::Info::toJson() const
{
    return {{"imei", imei},
            {"relationshipId", relationshipId},
            {"relationshipName", relationshipName},
            {"relationshipMobile", relationshipMobile}};
}

QJsonObject QZ_RX27ModifyContact::Info::toJson() const
{
    return {{"imei", imei},
            {"relationshipId", relationshipId},
            {"relationshipName", relationshipName},
            {"relationshipMobile", relationshipMobile},
            {"id", id.toJson()}};
}

QJsonObject QZ_RX27DeleteContact::Info::toJson() const
{
    return {{"imei", imei}, {"relationshipId", relationshipId}, {"id", id.toJson()}};
}
