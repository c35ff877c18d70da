#pragma once

// A device's phone contacts: adding one (25), changing one (26) and removing a contact (27). A
// contact's id goes back with the type the service gave it in the relation list.

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QString>

struct QZ_RX27AddContact {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::AddContact;
    struct Info {
        QString imei;
        QString relationshipId; // the login uid
        QString relationshipName;
        QString relationshipMobile;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27ModifyContact {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::ModifyContact;
    struct Info {
        QString imei;
        QString relationshipId; // the login uid
        QString relationshipName;
        QString relationshipMobile;
        QZ_RX27Id id;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27DeleteContact {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::DeleteContact;
    struct Info {
        QString imei;
        QString relationshipId; // the login uid
        QZ_RX27Id id;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};
