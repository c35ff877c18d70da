/*
 * Builds the request record for one page of messages and turns the reply back into typed messages.
 * The reply goes through a QZ_RX27ReplyShape, which checks the list and hands its records to
 * QZ_RX27Message::fromJson; the shape's outcome then decides whether the caller gets a result or a
 * problem.
 */
#include "QZ_RX27MessageOps.h"

#include "QZ_RX27Field.h"
#include "QZ_RX27ReplyShape.h"

#include <cmath>

namespace {
std::optional<double> timeOf(const QJsonValue &value)
{
    double time = 0;
    bool ok = false;
    if (value.isDouble()) {
        time = value.toDouble();
        ok = true;
    } else if (value.isString()) {
        const QStringView text = QStringView(value.toString()).trimmed();
        // Times come as whole numbers; reading those as integers skips the decimal parser's cost.
        const qlonglong whole = text.toLongLong(&ok);
        time = ok ? double(whole) : text.toDouble(&ok);
    }
    // Qt's text-to-double conversion accepts "inf" and "nan", so ok alone is not enough. Null, a
    // boolean, a list or a record leaves ok false and ends here too.
    if (!ok || !std::isfinite(time))
        return std::nullopt;
    return time;
}
} // namespace

QZ_RX27Message QZ_RX27Message::fromJson(const QJsonObject &message)
{
    QZ_RX27Message entry;
    entry.id = QZ_RX27Id::fromJson(message.value(QStringLiteral("id")));
    entry.startTime = timeOf(message.value(QStringLiteral("startTime")));
    entry.lastUpdatedTime = QZ_RX27Field::text(message.value(QStringLiteral("lastUpdatedTime")));
    entry.message = QZ_RX27Field::text(message.value(QStringLiteral("message")));
    return entry;
}

QJsonObject QZ_RX27QueryMessages::Info::toJson() const
{
    return {{"imei", imei}, {"relationshipId", relationshipId}, {"firstResult", firstResult}, {"maxResults", maxResults}};
}

std::optional<QZ_RX27QueryMessages::Result> QZ_RX27QueryMessages::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    QZ_RX27ReplyShape shape;
    // value_or gives an empty list both for a missing key and for a malformed one; only the
    // problem kept in shape tells them apart, so the result must leave through outcome.
    const Result result{shape.list<QZ_RX27Message>(reply, QStringLiteral("list"), kMaxReplyMessages).value_or(QList<QZ_RX27Message>())};
    return shape.outcome(result, problem);
}
