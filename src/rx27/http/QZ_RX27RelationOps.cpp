/*
 * Reads a device's relation entries and writes the info records for the operations that act on
 * them. Ids pass through QZ_RX27Id both ways, so an id read from an entry can be posted back by
 * approval, removal or transfer.
 */
#include "QZ_RX27RelationOps.h"

#include "QZ_RX27Field.h"
#include "QZ_RX27ReplyShape.h"

QZ_RX27RelationEntry QZ_RX27RelationEntry::fromJson(const QJsonObject &entry)
{
    QZ_RX27RelationEntry relation;
    relation.relationshipId = QZ_RX27Id::fromJson(entry.value(QStringLiteral("relationshipId")));
    // Kept optional so that a missing type stays distinct from a sent 0; typeOrZero merges the
    // two.
    relation.relationshipType = QZ_RX27Field::whole(entry.value(QStringLiteral("relationshipType")));
    relation.relationshipName = QZ_RX27Field::text(entry.value(QStringLiteral("relationshipName")));
    relation.relationshipMobile = QZ_RX27Field::text(entry.value(QStringLiteral("relationshipMobile")));
    relation.relationshipPicture = QZ_RX27Field::text(entry.value(QStringLiteral("relationshipPicture")));
    relation.imgServer = QZ_RX27Field::text(entry.value(QStringLiteral("imgServer")));
    relation.isAdmin = QZ_RX27Field::flag(entry.value(QStringLiteral("isAdmin")));
    relation.relationshipEnable = QZ_RX27Field::whole(entry.value(QStringLiteral("relationshipEnable")));
    relation.id = QZ_RX27Id::fromJson(entry.value(QStringLiteral("id")));
    // The whole object is kept, so keys that have no field here still reach the users of toJson.
    relation.json = entry;
    return relation;
}

QJsonObject QZ_RX27QueryRelations::Info::toJson() const
{
    return {{"imei", imei}, {"relationshipId", relationshipId}};
}

std::optional<QZ_RX27QueryRelations::Result> QZ_RX27QueryRelations::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    QZ_RX27ReplyShape shape;
    // With no value_or here, a reply without "list" succeeds with list unset, while "list": []
    // succeeds with an empty list. A malformed list also leaves it unset, but outcome then returns
    // no result.
    const Result result{shape.list<QZ_RX27RelationEntry>(reply, QStringLiteral("list"), kMaxEntries)};
    return shape.outcome(result, problem);
}

QJsonObject QZ_RX27ApproveBinding::Info::toJson() const
{
    // relationshipEnable goes out as text, "1" unless the caller changes it, although entries read
    // it as a whole number.
    return {{"imei", imei},
            {"relationshipId", relationshipId.toJson()},
            {"adminId", adminId.toJson()},
            {"relationshipEnable", relationshipEnable}};
}

QJsonObject QZ_RX27DeleteRelation::Info::toJson() const
{
    return {{"imei", imei}, {"relationshipId", relationshipId.toJson()}, {"opratorId", opratorId.toJson()}};
}

QJsonObject QZ_RX27TransferAdmin::Info::toJson() const
{
    return {{"imei", imei}, {"targetId", targetId.toJson()}, {"memberId", memberId.toJson()}};
}
