/*
 * Carries a device's limits of use between the wire and a typed set. Reading goes down from the
 * reply to "data" and then to the set, with one shape reader for each of the two levels, while the
 * values inside the set are read leniently. Saving takes the other way, wrapping the set's own
 * JSON in an array beside the guardian and the device.
 */
#include "QZ_RX27AntiAddictionOps.h"

#include "QZ_RX27Field.h"
#include "QZ_RX27ReplyShape.h"

#include <QJsonArray>

QZ_RX27AntiAddictionSet QZ_RX27AntiAddictionSet::fromJson(const QJsonObject &set)
{
    QZ_RX27AntiAddictionSet read;
    read.id = QZ_RX27Id::fromJson(set.value(QStringLiteral("id")));
    read.enable = QZ_RX27Field::flag(set.value(QStringLiteral("enable")));
    read.usingStart = QZ_RX27Field::text(set.value(QStringLiteral("usingStart")));
    read.usingEnd = QZ_RX27Field::text(set.value(QStringLiteral("usingEnd")));
    read.onceTime = QZ_RX27Field::whole(set.value(QStringLiteral("onceTime")));
    read.restTime = QZ_RX27Field::whole(set.value(QStringLiteral("restTime")));
    // Stricter than the text() used around it: a password sent as the number 1234 reads as empty,
    // not as "1234".
    read.addictedPassword = QZ_RX27Field::textOnly(set.value(QStringLiteral("addictedPassword")));
    read.type = int(QZ_RX27Field::whole(set.value(QStringLiteral("type"))).value_or(1));
    read.updateUser = QZ_RX27Field::text(set.value(QStringLiteral("updateUser")));
    return read;
}

QJsonObject QZ_RX27AntiAddictionSet::toJson() const
{
    // A limit that was not read goes out as 0, so none and 0 look the same to the service. The
    // switch goes out as 1 or 0 rather than a JSON boolean, and flag() reads either form back.
    return {{"id", id.toJson()},
            {"enable", enable ? 1 : 0},
            {"usingStart", usingStart},
            {"usingEnd", usingEnd},
            {"onceTime", onceTime.value_or(0)},
            {"restTime", restTime.value_or(0)},
            {"addictedPassword", addictedPassword},
            {"type", type},
            {"updateUser", updateUser}};
}

QJsonObject QZ_RX27QueryAntiAddiction::Info::toJson() const
{
    return {{"imeis", imeis}, {"relationshipId", relationshipId}};
}

std::optional<QZ_RX27QueryAntiAddiction::Result> QZ_RX27QueryAntiAddiction::Result::fromJson(const QJsonObject &reply,
                                                                                             QString *problem)
{
    QZ_RX27ReplyShape shape;
    Result result;
    if (const std::optional<QJsonObject> data = shape.record(reply, QStringLiteral("data"))) {
        QZ_RX27ReplyShape inData(QStringLiteral("data"));
        if (const std::optional<QJsonObject> set = inData.record(*data, QStringLiteral("antiAddictionSet")))
            result.antiAddictionSet = QZ_RX27AntiAddictionSet::fromJson(*set);
        // The outcome is asked of the outer reader alone, so what the inner one met has to be
        // handed over before that.
        shape.take(inData);
    }
    return shape.outcome(result, problem);
}

QJsonObject QZ_RX27SaveAntiAddiction::Info::toJson() const
{
    return {{"relationshipId", relationshipId}, {"imei", imei}, {"sets", QJsonArray{set.toJson()}}};
}
