#pragma once

#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// A second-family device record (the list's record, which the other floors and the screens hand
// each other whole, with the service's keys and value types and the "wearName" the application
// adds), read in one place; the changes the family makes to a record are made here too, on a copy,
// since a record in the list is replaced whole. Ids keep the type the service gave them.
struct QZ_RX27Device {
    QString imei;
    QString nickName;
    QString sex;
    QString birthday; // "yyyy-MM-dd"
    QString mobile;   // the device's number
    QString imgServer;
    QZ_RX27Id relationshipId; // the signed-in guardian's relation to the device
    int relationshipType = 1; // 1 where the record has no whole number
    QString relationshipName;
    QString relationshipMobile;
    QString relationshipPicture;
    std::optional<qint64> relationshipEnable; // 0 waiting for approval, 1 approved, 2 refused
    bool isAdmin = false;
    QString chatId;             // the device's name in the messaging cloud
    QString relationshipChatId; // the guardian's
    QString chatPassword;       // the monitor password, when known

    static QZ_RX27Device fromRecord(const QVariantMap &record);

    // The portrait's address: the image server followed directly by the picture's path, when both
    // are there and the loader takes the address; else empty.
    static QString portraitUrl(const QString &server, const QString &path);
    QString portraitUrl() const { return portraitUrl(imgServer, relationshipPicture); }

    // The record with "wearName", the name other floors show, copied from "nickName" when it has one.
    static QVariantMap withWearName(QVariantMap record);
    static QVariantMap withChatPassword(QVariantMap record, const QString &password);
    static QVariantMap withAdmin(QVariantMap record, bool isAdmin);
    // The guardian's binding approved (by the administrator, or by becoming it).
    static QVariantMap approved(QVariantMap record);
    // The record with the guardian's own entry of the relation list laid over it, keys and types
    // as the service sent them.
    static QVariantMap withOwnEntry(QVariantMap record, const QJsonObject &entry);
};
