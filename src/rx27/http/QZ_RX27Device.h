#pragma once

#include "QZ_RX27Id.h"

#include <QString>
#include <QVariantMap>

// The keys of a second-family device record (the list's record, which the other floors and the
// screens hand each other whole with its wire keys) that the operations copy into their info
// records, read in one place. The guardian's relation id keeps the type the service gave it.
struct QZ_RX27Device {
    QString imei;
    QZ_RX27Id relationshipId;
    int relationshipType = 1; // 1 where the record has no whole number
    QString chatId;             // the device's name in the messaging cloud
    QString relationshipChatId; // the guardian's
    QString chatPassword;       // the monitor password, when known
    QString nickName;
    bool isAdmin = false;

    static QZ_RX27Device fromRecord(const QVariantMap &record);
};
