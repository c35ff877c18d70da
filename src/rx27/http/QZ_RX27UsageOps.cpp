/*
 * Writes the info record shared by the two usage queries and reads their replies into day totals
 * or single uses. Both readers pass "data" through a QZ_RX27ReplyShape with their own limit.
 * Unusable numbers inside a record become 0 instead of failing the reply; only a wrong structure
 * does that.
 */
#include "QZ_RX27UsageOps.h"

#include "QZ_RX27Field.h"
#include "QZ_RX27ReplyShape.h"

namespace {
qint64 epochSecondsOf(const QJsonValue &value)
{
    // Beyond the dates a clock shows: no time to show.
    constexpr qint64 kLimit = qint64(1) << 40;
    const std::optional<qint64> seconds = QZ_RX27Field::whole(value);
    // The limit, 2^40 or 1099511627776, is itself excluded on both sides. Since 0 stands for no
    // time, a real time of exactly 0 cannot be told from a missing one.
    return seconds && *seconds > -kLimit && *seconds < kLimit ? *seconds : 0;
}
} // namespace

QZ_RX27DayTotal QZ_RX27DayTotal::fromJson(const QJsonObject &total)
{
    QZ_RX27DayTotal day;
    day.createDate = QZ_RX27Field::text(total.value(QStringLiteral("createDate")));
    // Tests only that the key is there, so a total of -5 gives hasTotal true with total 0, while a
    // missing key gives false with 0.
    day.hasTotal = total.contains(QStringLiteral("total"));
    day.total = qMax<qint64>(0, QZ_RX27Field::whole(total.value(QStringLiteral("total"))).value_or(0));
    return day;
}

QZ_RX27UsageRecord QZ_RX27UsageRecord::fromJson(const QJsonObject &record)
{
    // Filled by position: the two times and the two texts each share a type, so this order must
    // follow the struct's.
    return {epochSecondsOf(record.value(QStringLiteral("startTime"))), epochSecondsOf(record.value(QStringLiteral("endTime"))),
            QZ_RX27Field::text(record.value(QStringLiteral("functionName"))),
            QZ_RX27Field::text(record.value(QStringLiteral("title")))};
}

QJsonObject QZ_RX27UsageQuery::toJson() const
{
    return {{"imei", imei}, {"opratorId", opratorId.toJson()}, {"queryDate", queryDate}};
}

std::optional<QZ_RX27QueryWeekUsage::Result> QZ_RX27QueryWeekUsage::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    QZ_RX27ReplyShape shape;
    const Result result{shape.list<QZ_RX27DayTotal>(reply, QStringLiteral("data"), kMaxDays).value_or(QList<QZ_RX27DayTotal>())};
    return shape.outcome(result, problem);
}

std::optional<QZ_RX27QueryDayRecords::Result> QZ_RX27QueryDayRecords::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    QZ_RX27ReplyShape shape;
    const Result result{shape.list<QZ_RX27UsageRecord>(reply, QStringLiteral("data"), kMaxRecords).value_or(QList<QZ_RX27UsageRecord>())};
    return shape.outcome(result, problem);
}
