#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariantMap>

class QZ_SocketCommandTable;

// The account password change over the device server (U_PASSWORD, request id 8003).
class QZ_SocketModifyPassword : public QZ_SocketObject {
public:
    static constexpr int kModifyPasswordId = 8003;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kModifyPasswordWord{"R_U_PASSWORD"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // U_PASSWORD&<stamp>&{newPassword, oldPassword} from the record's para.
    static QString packageModifyPassword(const QVariantMap &record);
    // A changed password also removes the saved one, so no automatic login uses the old password.
    static void parseModifyPassword(const QString &payload);
    static QZ_SocketDecoded decodeModifyPassword(const QString &payload);
    static void applyModifyPassword(const QVariantMap &record);
};
