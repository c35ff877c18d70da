#pragma once

// A device's good habits: listing the categories with their habits (16), adding a custom habit to
// a category (17), deleting a habit (18) and sending one to the device (19). Ids taken from the
// records go back with the type the service gave them.

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct QZ_RX27Habit {
    QZ_RX27Id id; // none for a habit added here whose reply carried no id
    QString habitName;
    QZ_RX27Id parentId; // the category's, for a habit added here

    static QZ_RX27Habit fromJson(const QJsonObject &habit);
};

struct QZ_RX27HabitCategory {
    QZ_RX27Id id;
    QString title;
    std::optional<qint64> type; // 0: fixed; above 0: the administrator adds and deletes habits
    QList<QZ_RX27Habit> detailList;
};

struct QZ_RX27QueryHabits {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::QueryHabits;
    // The service's categories are a handful; more is a faulty or hostile service.
    static constexpr qsizetype kMaxCategories = 50;
    // Habits a child can be reminded of in one category, custom ones included.
    static constexpr qsizetype kMaxHabitsPerCategory = 100;
    struct Info {
        QString imei;
        QJsonObject toJson() const;
    };
    struct Result {
        QList<QZ_RX27HabitCategory> data; // none without "data"
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

struct QZ_RX27AddCustomHabit {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::AddCustomHabit;
    struct Info {
        QZ_RX27Id parentId; // the category's id
        QString imei;
        QString habitName;
        QZ_RX27Id creater; // the device record's relation id
        QJsonObject toJson() const;
    };
    struct Result {
        QZ_RX27Id id; // the new habit's, when the service answers it
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

struct QZ_RX27DeleteHabit {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::DeleteHabit;
    struct Info {
        QZ_RX27Id id;
        QZ_RX27Id memberId; // the device record's relation id
        QString imei;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27PushHabit {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::PushHabit;
    struct Info {
        QString habitName;
        QString imei;
        QZ_RX27Id habitId;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};
