/*
 * Reads the habit categories and the id of a newly added habit, and writes the habit requests. A
 * listing is walked in two levels, categories and then their habits, with a shape reader for each
 * category whose findings flow into the reply's reader; that one gives the final outcome.
 */
#include "QZ_RX27HabitOps.h"

#include "QZ_RX27Field.h"
#include "QZ_RX27ReplyShape.h"

QZ_RX27Habit QZ_RX27Habit::fromJson(const QJsonObject &habit)
{
    return {QZ_RX27Id::fromJson(habit.value(QStringLiteral("id"))), QZ_RX27Field::text(habit.value(QStringLiteral("habitName"))),
            QZ_RX27Id::fromJson(habit.value(QStringLiteral("parentId")))};
}

QJsonObject QZ_RX27QueryHabits::Info::toJson() const
{
    return {{"imei", imei}};
}

std::optional<QZ_RX27QueryHabits::Result> QZ_RX27QueryHabits::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    static const QString kData = QStringLiteral("data");
    QZ_RX27ReplyShape shape;
    Result result;
    const QList<QJsonObject> categories = shape.records(reply, kData, kMaxCategories).value_or(QList<QJsonObject>());
    // Counted rather than ranged, because the reader for a category is made from its position in
    // the list.
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const QJsonObject &record = categories.at(i);
        QZ_RX27HabitCategory category;
        category.id = QZ_RX27Id::fromJson(record.value(QStringLiteral("id")));
        category.title = QZ_RX27Field::text(record.value(QStringLiteral("title")));
        category.type = QZ_RX27Field::whole(record.value(QStringLiteral("type")));
        QZ_RX27ReplyShape inCategory = shape.inside(kData, i);
        for (const QJsonObject &habit : inCategory.records(record, QStringLiteral("detailList"), kMaxHabitsPerCategory).value_or(QList<QJsonObject>()))
            category.detailList.append(QZ_RX27Habit::fromJson(habit));
        // The category's reader ends with this turn of the loop, so its findings must be taken
        // over now to count in the outcome below.
        shape.take(inCategory);
        result.data.append(category);
    }
    return shape.outcome(result, problem);
}

QJsonObject QZ_RX27AddCustomHabit::Info::toJson() const
{
    return {{"parentId", parentId.toJson()}, {"imei", imei}, {"habitName", habitName}, {"creater", creater.toJson()}};
}

std::optional<QZ_RX27AddCustomHabit::Result> QZ_RX27AddCustomHabit::Result::fromJson(const QJsonObject &reply, QString *problem)
{
    const QJsonValue id = reply.value(QStringLiteral("id"));
    QZ_RX27ReplyShape shape;
    // An answer without an id, or with a null one, is still a success. A boolean, a list or a
    // record is reported here because fromJson() would silently make it no id, and the caller
    // could not tell the two apart.
    if (!id.isUndefined() && !id.isNull() && !id.isDouble() && !id.isString())
        shape.wrongType(reply, QStringLiteral("id"), "a number or a text");
    return shape.outcome(Result{QZ_RX27Id::fromJson(id)}, problem);
}

QJsonObject QZ_RX27DeleteHabit::Info::toJson() const
{
    return {{"id", id.toJson()}, {"memberId", memberId.toJson()}, {"imei", imei}};
}

QJsonObject QZ_RX27PushHabit::Info::toJson() const
{
    // A habit added without an answered id sends the empty text as "habitId"; its name goes along
    // in any case.
    return {{"habitName", habitName}, {"imei", imei}, {"habitId", habitId.toJson()}};
}
