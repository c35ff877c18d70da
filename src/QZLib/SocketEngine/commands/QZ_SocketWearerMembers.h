/*
 * Declares static functions that send guardian requests and turn the server's texts into records:
 * package functions send, decode functions build a record, apply functions act on it, and parse
 * functions run a decode and an apply step together.
 */
#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The guardians of a watch: the relations taken (G_TRACKER_INFO), the members bound to it
// (WEARER_GET_ALL_BINDINGS), handing the administration over (WEARER_CHANGE_ADMIN), the
// administrator unbinding a member (WEARER_ADMIN_DELETE), and the push that this guardian was
// taken off a watch or made its administrator (P_WADC).
class QZ_SocketWearerMembers : public QZ_SocketObject {
public:
    // Each id goes into the record its decoder builds, next to the reply word. The push has no id
    // here.
    static constexpr int kRelationId = 8084;
    static constexpr int kMembersId = 8095;
    static constexpr int kChangeAdminId = 8096;
    static constexpr int kAdminDeleteId = 8097;

    // registerCommands enters the decoders under these words. The first four are the request's
    // word with "R_" in front; the last answers no request.
    static constexpr QZ_ReplyWord kRelationWord{"R_G_TRACKER_INFO"};
    static constexpr QZ_ReplyWord kMembersWord{"R_WEARER_GET_ALL_BINDINGS"};
    static constexpr QZ_ReplyWord kChangeAdminWord{"R_WEARER_CHANGE_ADMIN"};
    static constexpr QZ_ReplyWord kAdminDeleteWord{"R_WEARER_ADMIN_DELETE"};
    static constexpr QZ_ReplyWord kMembersChangedPushWord{"P_WADC"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // For the package functions, false means that an argument failed its check and nothing was
    // sent, or that the sender itself returned false.
    static bool packageGetTrackerRelationBinding(const QString &imei);
    static void parseGetTrackerRelationBinding(const QString &payload);
    static bool packageGetTrackerBindMemberList(const QString &imei);
    static QVariantMap parseGetTrackerBindMemeberList(const QString &payload);
    static bool packageTrackerChangeAdminWithNewAdmin(const QString &imei, const QVariant &newAdminWearerId);
    static QVariantMap parseTrackerChangeAdmin(const QString &payload);
    static bool packageTrackerAdminUnbundDeleteWearIdDeleteMemeberId(const QString &imei, const QVariant &wearerId,
                                                                     const QVariant &memberId);
    static QVariantMap parseTrackerAdminUnbund(const QString &payload);
    static QVariantMap parseTrackerChangeMemeberPush(const QString &payload);

    // The decoders share one signature so that they fit the command table, and they change no
    // stored data.
    static QZ_SocketDecoded decodeGetTrackerRelationBinding(const QString &payload);
    static QZ_SocketDecoded decodeGetTrackerBindMemeberList(const QString &payload);
    static QZ_SocketDecoded decodeTrackerChangeAdmin(const QString &payload);
    // Changes the stored device list before posting, so it belongs after its decoder and not in
    // place of a plain post.
    static QVariantMap applyTrackerChangeAdmin(const QVariantMap &record);
    static QZ_SocketDecoded decodeTrackerAdminUnbund(const QString &payload);
    static QZ_SocketDecoded decodeTrackerChangeMemeberPush(const QString &payload);
    static QVariantMap applyTrackerChangeMemeberPush(const QVariantMap &record);
};
