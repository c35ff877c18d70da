/*
 * Writes the info records for listing, adding, changing and deleting plans, and reads the
 * listing's reply. Only the listing has a typed reply: its "data" passes through a
 * QZ_RX27ReplyShape and then QZ_RX27Plan::fromJson.
 */
#include "QZ_RX27PlanOps.h"

#include "QZ_RX27Field.h"
#include "QZ_RX27ReplyShape.h"

QZ_RX27Plan QZ_RX27Plan::fromJson(const QJsonObject &plan)
{
    // Filled by position in the struct's declaration order. The last three are all QString, so
    // reordering the fields there would swap their values without a compile error.
    return {QZ_RX27Id::fromJson(plan.value(QStringLiteral("id"))), QZ_RX27Field::textOnly(plan.value(QStringLiteral("title"))),
            QZ_RX27Field::textOnly(plan.value(QStringLiteral("executionTime"))),
            QZ_RX27Field::textOnly(plan.value(QStringLiteral("frequency")))};
}

QJsonObject QZ_RX27QueryPlans::Info::toJson() const
{
    return {{"imei", imei}};
}

std::optional<QZ_RX27QueryPlans::Result> QZ_RX27QueryPlans::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    QZ_RX27ReplyShape shape;
    // Records after the first 100 are dropped without a problem; a malformed list becomes empty
    // here, and outcome then rejects it.
    const Result result{shape.list<QZ_RX27Plan>(reply, QStringLiteral("data"), kMaxPlans).value_or(QList<QZ_RX27Plan>())};
    return shape.outcome(result, problem);
}

QJsonObject QZ_RX27AddPlan::Info::toJson() const
{
    return {{"imei", imei}, {"creater", creater}, {"title", title}, {"frequency", frequency}, {"executionTime", executionTime}};
}

QJsonObject QZ_RX27ModifyPlan::Info::toJson() const
{
    return {{"imei", imei},           {"updater", updater},
            {"title", title},         {"frequency", frequency},
            {"executionTime", executionTime}, {"id", id.toJson()}};
}

QJsonObject QZ_RX27DeletePlan::Info::toJson() const
{
    return {{"imei", imei}, {"memberId", memberId}, {"id", id.toJson()}};
}
