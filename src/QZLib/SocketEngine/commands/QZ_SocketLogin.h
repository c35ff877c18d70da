#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The login line REQ and its reply ARE, and the registration of the partner's story toy
// (C_TELLER_MEMBER). The "&"-separated line cannot carry a "&" inside a field, nor the client
// description a "|": such a login is refused, never sent with shifted fields.
class QZ_SocketLogin : public QZ_SocketObject {
public:
    static constexpr int kLoginId = 8001;
    static constexpr int kToyRegistrationId = 8111;
    static constexpr char kProtocolVersion[] = "1.0.2";
    static constexpr char kWatchModel[] = "vq18w";
    // The login reply's status for an account the server does not know; a social or host login
    // registers it instead of showing the refusal.
    static constexpr char kNoSuchAccountStatus[] = "E105";

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kLoginReplyWord{"ARE"};
    static constexpr QZ_ReplyWord kToyRegistrationWord{"R_C_TELLER_MEMBER", QZ_ReplyWord::StatusIn::Record};

    // The packer of id 8001, the engine's login writer and the parsers of the login reply and the
    // toy registration; the session adds its steps after a good login to the login reply.
    static void registerCommands(QZ_SocketCommandTable &table);

    // The login record {id 8001, cmd "REQ", para} for these credentials.
    static QVariantMap loginRecord(const QString &loginName, const QString &password);
    // The device token as the login line carries it: prefixed by client id, bundle and edition.
    static QString deviceTokenField();
    // Why these credentials cannot travel in the login line; empty when they can.
    static QString credentialsProblem(const QString &loginName, const QString &password);

    // The login line; empty when the record has no cmd, lacks the name, password or client
    // description, or holds a value the line cannot carry.
    static QString packageLoginDataWithLoginType(const QVariantMap &record, int loginType);
    // true for an accepted login.
    static bool parseLoginData(const QString &payload);
    // The accepted login's record carries the member id ("uid"), the "token", the "devices" and
    // their "familyNumbers" and "silentRanges" for the caches.
    static QZ_SocketDecoded decodeLoginData(const QString &payload);
    static bool applyLoginData(const QVariantMap &record);

    // Registers the story toy {btname, btmac} with the phone's position {lat, lon, address} (may be
    // empty); true when it left.
    static bool packageUploadSMInfo(const QVariantMap &toy, const QVariantMap &phonePosition);
    // The posted userInfo, or an empty record when nothing was posted.
    static QVariantMap parseUploadSMInfo(const QString &payload);
    static QZ_SocketDecoded decodeUploadSMInfo(const QString &payload);
    static QVariantMap applyUploadSMInfo(const QVariantMap &record);
};
