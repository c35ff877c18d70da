#pragma once

#include <QString>
#include <QVariantMap>

// One period of a wearer's school day as the device server keeps it; every field is text.
struct PeriodInfo {
    QString wearerId;
    QString imei;
    QString timeId; // the server's id; empty until the server has created the period
    QString name;
    QString type;      // "1" morning, "2" afternoon, "3" latest home, "4" noon rest
    QString startTime; // "HHmm"
    QString endTime;   // "HHmm"
    QString weekType;
    QString enabled;     // the reminder's switch, "1" or "0"
    QString eachEnabled; // the noon switch, "1" or "0"

    void copyWithObject(const PeriodInfo &other) { *this = other; }
    QVariantMap toDicInfo() const;
    // A key the record lacks gives empty text.
    void fromDicInfo(const QVariantMap &record);

    bool operator==(const PeriodInfo &) const = default;
};
