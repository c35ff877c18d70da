#pragma once

// The relations of a device: listing its guardians and contacts (3), approving a waiting guardian
// (6), removing a relation (9) and handing the administrator role over (15). Ids taken from a
// relation entry or from the device record go back with the type the service gave them.

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One element of operation 3's list: a guardian (type 1) or a contact (2 friend, 3 phone
// contact). Every key may be missing.
struct QZ_RX27RelationEntry {
    QZ_RX27Id relationshipId; // the guardian's own entry has the device record's
    std::optional<qint64> relationshipType;
    QString relationshipName;
    QString relationshipMobile;
    QString relationshipPicture;
    QString imgServer;
    bool isAdmin = false;
    std::optional<qint64> relationshipEnable; // 0 waiting, 1 approved, 2 refused
    QZ_RX27Id id;                              // a contact's
    QJsonObject json;                          // the entry as the service sent it

    static QZ_RX27RelationEntry fromJson(const QJsonObject &entry);
    // The type as a number, 0 where the entry has none (so it sorts and compares as no known type).
    int typeOrZero() const { return int(relationshipType.value_or(0)); }
    // The entry with its keys and value types as sent (the guardian's own is merged into the
    // device record, and a contact is handed to its editor, this way).
    QJsonObject toJson() const { return json; }
};

struct QZ_RX27QueryRelations {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::QueryRelations;
    // Adding stops at 600 entries, friends not counted; this leaves room for the friends.
    static constexpr qsizetype kMaxEntries = 1000;
    struct Info {
        QString imei;
        QString relationshipId; // the login uid
        QJsonObject toJson() const;
    };
    struct Result {
        std::optional<QList<QZ_RX27RelationEntry>> list; // none when the reply has no "list"
        static std::optional<Result> fromJson(const QJsonObject &reply, QString *problem);
    };
};

struct QZ_RX27ApproveBinding {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::ApproveBinding;
    struct Info {
        QString imei;
        QZ_RX27Id relationshipId; // the waiting guardian's entry's
        QZ_RX27Id adminId;        // the device record's relation id
        QString relationshipEnable = QStringLiteral("1");
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27DeleteRelation {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::DeleteRelation;
    struct Info {
        QString imei;
        QZ_RX27Id relationshipId; // the relation removed
        QZ_RX27Id opratorId;      // the device record's relation id
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27TransferAdmin {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::TransferAdmin;
    struct Info {
        QString imei;
        QZ_RX27Id targetId; // the approved guardian's entry's relation id
        QZ_RX27Id memberId; // the device record's relation id
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};
