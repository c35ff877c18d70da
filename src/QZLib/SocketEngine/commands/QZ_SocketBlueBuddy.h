#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariant>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The friends the watches made between themselves: read every watch's list, rename a friend as the
// own watch shows it, remove a friend, and the push of a new friendship. Nothing is cached.
class QZ_SocketBlueBuddy : public QZ_SocketObject {
public:
    static constexpr int kQueryId = 8080;
    static constexpr int kUpdateId = 8082;
    static constexpr int kDeleteId = 8083;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kQueryWord{"R_Q_FRI"};
    static constexpr QZ_ReplyWord kPushWord{"P_FRI"};
    static constexpr QZ_ReplyWord kUpdateWord{"R_U_FRI"};
    static constexpr QZ_ReplyWord kDeleteWord{"R_D_FRI"};

    static void registerCommands(QZ_SocketCommandTable &table);

    static bool socketQueryBlueBuddy();
    // The first argument is not read; the friend record carries id, imei and the new name.
    static bool socketUpdateBlueBuddyWithBuddyInfoWithSelfImei(const QVariant &unused, const QVariantMap &buddy,
                                                               const QVariant &selfImei);
    static bool socketDeleteBlueBuddyWithSelfImei(const QString &friendImei, const QString &selfImei);

    static void parseQueryBlueBuddy(const QString &payload);
    static void parsePushBlueBuddy(const QString &payload);
    static void parseUpdateBlueBuddy(const QString &payload);
    static void parseDeleteBlueBuddy(const QString &payload);

    // The decoders. A push without friends has no cmd: it only shows its message.
    static QZ_SocketDecoded decodeQueryBlueBuddy(const QString &payload);
    static QZ_SocketDecoded decodePushBlueBuddy(const QString &payload);
    static QZ_SocketDecoded decodeUpdateBlueBuddy(const QString &payload);
    static QZ_SocketDecoded decodeDeleteBlueBuddy(const QString &payload);
};
