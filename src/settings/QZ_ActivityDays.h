#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The activity page's day records, one per day: a record is keyed by its "activeDate" (the day as
// "yyyyMMdd000000"), so a span asked again replaces the days it holds instead of adding them twice.
class QZ_ActivityDays {
public:
    static QString dayText(const QDate &day);
    static QDate dateOfDayText(const QString &text);
    // "steps" and "targetSteps" as the page reads them: a number, else 0 and 1000.
    static qint64 stepsOf(const QVariantMap &record);
    static qint64 targetOf(const QVariantMap &record);

    bool isEmpty() const { return mDays.isEmpty(); }
    // Ascending by day.
    QVariantList records() const;
    // The record of the day, or one holding only its "activeDate".
    QVariantMap recordOfDay(const QString &dayText) const;
    bool hasDay(const QString &dayText) const { return mDays.contains(dayText); }
    QString lastDay() const { return mDays.isEmpty() ? QString() : mDays.lastKey(); }

    // Stores every dated record, replacing the days already held.
    void mergeSpan(const QVariantList &records);
    // Replaces the record of the same day; false (nothing changed) when that day is not held.
    bool replaceDay(const QVariantMap &record);
    // A live count for the day: raises its steps; false when the day is not held or the count is
    // not higher.
    bool raiseSteps(const QString &dayText, qint64 steps);
    // The day's target; a day not held is added with no steps.
    void setTarget(const QString &dayText, qint64 target);

private:
    QMap<QString, QVariantMap> mDays;
};
