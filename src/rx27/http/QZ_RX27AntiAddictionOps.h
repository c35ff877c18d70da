#pragma once

// A device's anti-addiction set: reading it (12) and storing it (11).

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The limits of a device's use, all on or off together. Read leniently (what cannot be read is
// left as none or empty); written with all nine keys.
struct QZ_RX27AntiAddictionSet {
    QZ_RX27Id id; // the stored set's; goes back as it came, or as the empty text
    bool enable = false;
    QString usingStart; // "HHmm"
    QString usingEnd;   // "HHmm"
    std::optional<qint64> onceTime; // minutes of use at a stretch
    std::optional<qint64> restTime; // minutes of rest after it
    QString addictedPassword;
    int type = 1;
    QString updateUser; // written only: the login uid of the guardian saving

    static QZ_RX27AntiAddictionSet fromJson(const QJsonObject &set);
    QJsonObject toJson() const;
};

struct QZ_RX27QueryAntiAddiction {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::QueryAntiAddiction;
    struct Info {
        QString imeis; // one IMEI, not a list
        QString relationshipId; // the login uid
        QJsonObject toJson() const;
    };
    struct Result {
        QZ_RX27AntiAddictionSet antiAddictionSet; // an empty set when the reply has none
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

struct QZ_RX27SaveAntiAddiction {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::SaveAntiAddiction;
    struct Info {
        QString relationshipId; // the login uid
        QString imei;
        QZ_RX27AntiAddictionSet set; // sent as the one element of "sets"
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};
