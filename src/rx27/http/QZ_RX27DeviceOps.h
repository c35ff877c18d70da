#pragma once

// The operations on the guardian's devices: binding one (1), listing them (2) and editing one with
// the guardian's relation to it (8). Device records stay the service's records, with its keys and
// value types, as the device list keeps them.

#include "QZ_RX27Call.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// Binds a device by its IMEI to the signed-in guardian, as an application user.
struct QZ_RX27Bind {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::Bind;
    struct Info {
        QString relationshipId; // the login uid
        int relationshipType = 1;
        QString imei;
        QString relationshipName;
        QString relationshipMobile;
        int bindingType = 1; // by IMEI
        QString relationshipPicture;
        QJsonObject toJson() const;
    };
    struct Result {
        std::optional<QVariantMap> relation; // the new device record, when the reply has one
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

// The guardian's bound devices.
struct QZ_RX27ListBinds {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::ListBinds;
    // A household's watches; a longer list is a faulty or hostile service.
    static constexpr qsizetype kMaxDevices = 100;
    struct Info {
        QString memberId; // the login uid
        QJsonObject toJson() const;
    };
    struct Result {
        QList<QVariantMap> list; // the device records in the service's order; none without "list"
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

// The device's details (the administrator's to change) and the guardian's relation to it.
struct QZ_RX27EditInfo {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::EditInfo;
    struct Info {
        QString relationshipId; // the login uid
        int type = 1;
        QString imei;
        QString relationshipName;
        QString nickName;
        QString sex;
        QString birthday;           // left out when empty
        QString relationshipPicture;
        QString mobile;             // left out when empty
        QString relationshipMobile; // left out when empty
        QJsonObject toJson() const;
        // The device record as it stands after this edit: what was sent replaces the old value
        // (the nickname under "wearName" too), what was left out keeps it.
        QVariantMap appliedTo(QVariantMap device) const;
    };
    using Result = QZ_RX27NoResult;
};
