#pragma once

// A device's plans: listing them (32), adding one (33), changing one (34) and deleting one (35).
// A plan's id goes back with the type the service gave it.

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One element of operation 32's data. Its texts are texts only: a value of another type is empty.
struct QZ_RX27Plan {
    QZ_RX27Id id;
    QString title;
    QString executionTime; // "HH:mm"
    QString frequency;     // seven "0" or "1", Monday first

    static QZ_RX27Plan fromJson(const QJsonObject &plan);
};

struct QZ_RX27QueryPlans {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::QueryPlans;
    // More plans than a watch's week can hold apart is a faulty or hostile service.
    static constexpr qsizetype kMaxPlans = 100;
    struct Info {
        QString imei;
        QJsonObject toJson() const;
    };
    struct Result {
        QList<QZ_RX27Plan> data; // in the service's order; none without "data"
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

struct QZ_RX27AddPlan {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::AddPlan;
    struct Info {
        QString imei;
        QString creater; // the login uid
        QString title;
        QString frequency;
        QString executionTime;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27ModifyPlan {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::ModifyPlan;
    struct Info {
        QString imei;
        QString updater; // the login uid
        QString title;
        QString frequency;
        QString executionTime;
        QZ_RX27Id id;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27DeletePlan {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::DeletePlan;
    struct Info {
        QString imei;
        QString memberId; // the login uid
        QZ_RX27Id id;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};
