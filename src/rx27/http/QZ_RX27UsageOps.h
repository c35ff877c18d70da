#pragma once

// A device's use: the day totals of a week (22) and the uses of one day (23). The operator id is
// the device record's relation id and goes out with the type the service gave it there.

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One element of operation 22's data.
struct QZ_RX27DayTotal {
    QString createDate; // "yyyy-MM-dd"
    bool hasTotal = false;
    qint64 total = 0; // minutes; 0 for a total that is no whole number, or a negative one

    static QZ_RX27DayTotal fromJson(const QJsonObject &total);
};

// One element of operation 23's data.
struct QZ_RX27UsageRecord {
    // Seconds since 1970 UTC; 0 for a time that is missing, no whole number, or beyond any clock.
    qint64 startTime = 0;
    qint64 endTime = 0;
    QString functionName;
    QString title;

    static QZ_RX27UsageRecord fromJson(const QJsonObject &record);
};

// The info record of both operations.
struct QZ_RX27UsageQuery {
    QString imei;
    QZ_RX27Id opratorId;
    QString queryDate; // "yyyy-MM-dd": the week's last day, or the day
    QJsonObject toJson() const;
};

struct QZ_RX27QueryWeekUsage {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::QueryWeekUsage;
    // One total a day of the week asked for; the service may send days beside the week (they are
    // skipped), so the bound leaves room for a month of them.
    static constexpr qsizetype kMaxDays = 31;
    using Info = QZ_RX27UsageQuery;
    struct Result {
        QList<QZ_RX27DayTotal> data; // none without "data"
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

struct QZ_RX27QueryDayRecords {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::QueryDayRecords;
    // A use every three minutes around the clock is more than a real day holds.
    static constexpr qsizetype kMaxRecords = 480;
    using Info = QZ_RX27UsageQuery;
    struct Result {
        QList<QZ_RX27UsageRecord> data; // in the service's order; none without "data"
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};
