/*
 * Writes the bind, list and edit requests and turns the device records in replies into variant
 * maps, whole, so that keys unknown here survive. An edit is used twice: toJson() settles what is
 * sent, and appliedTo() replays that same JSON on the local record, so the two cannot disagree
 * about which keys were left out.
 */
#include "QZ_RX27DeviceOps.h"

#include "QZ_RX27ReplyShape.h"

QJsonObject QZ_RX27Bind::Info::toJson() const
{
    return {{"relationshipId", relationshipId},         {"relationshipType", relationshipType},
            {"imei", imei},                             {"relationshipName", relationshipName},
            {"relationshipMobile", relationshipMobile}, {"bindingType", bindingType},
            {"relationshipPicture", relationshipPicture}};
}

std::optional<QZ_RX27Bind::Result> QZ_RX27Bind::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    QZ_RX27ReplyShape shape;
    Result result;
    // Without a record the relation stays none; whether the reply still counts as good is left to
    // outcome().
    if (const std::optional<QJsonObject> relation = shape.record(reply, QStringLiteral("relation")))
        result.relation = relation->toVariantMap();
    return shape.outcome(result, problem);
}

QJsonObject QZ_RX27ListBinds::Info::toJson() const
{
    return {{"memberId", memberId}};
}

std::optional<QZ_RX27ListBinds::Result> QZ_RX27ListBinds::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    QZ_RX27ReplyShape shape;
    Result result;
    // value_or() returns the list by value, which keeps it alive for the whole loop; dereferencing
    // the temporary optional here instead would leave the loop on a destroyed list.
    for (const QJsonObject &device : shape.records(reply, QStringLiteral("list"), kMaxDevices).value_or(QList<QJsonObject>()))
        result.list.append(device.toVariantMap());
    return shape.outcome(result, problem);
}

QJsonObject QZ_RX27EditInfo::Info::toJson() const
{
    QJsonObject info{{"relationshipId", relationshipId},
                     {"type", type},
                     {"imei", imei},
                     {"relationshipName", relationshipName},
                     {"nickName", nickName},
                     {"sex", sex},
                     {"relationshipPicture", relationshipPicture}};
    if (!birthday.isEmpty())
        info.insert(QStringLiteral("birthday"), birthday);
    if (!mobile.isEmpty())
        info.insert(QStringLiteral("mobile"), mobile);
    if (!relationshipMobile.isEmpty())
        info.insert(QStringLiteral("relationshipMobile"), relationshipMobile);
    return info;
}

QVariantMap QZ_RX27EditInfo::Info::appliedTo(QVariantMap device) const
{
    // Working from the JSON carries the omissions over: with an empty birthday the key is missing
    // and the old date stays, while an empty sex is sent and so blanks the old one.
    const QJsonObject sent = toJson();
    for (const char *key : {"nickName", "relationshipName", "sex", "birthday", "mobile", "relationshipMobile"}) {
        if (sent.contains(QLatin1String(key)))
            device.insert(QLatin1String(key), sent.value(QLatin1String(key)).toString());
    }
    // The copy that withWearName() made does not follow "nickName" by itself, so it is renewed
    // here.
    device.insert(QStringLiteral("wearName"), nickName);
    // A portrait left empty was not changed.
    if (!relationshipPicture.isEmpty())
        device.insert(QStringLiteral("relationshipPicture"), relationshipPicture);
    return device;
}
