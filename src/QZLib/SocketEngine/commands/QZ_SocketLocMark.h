#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Size: one class because the mark words and the home-school words share the token the server echoes and post
// their replies under the same request ids; each word is a packer and a decoder of a few lines.
// A wearer's location marks (saved places, home and school places, the go-home address) and the
// home-school data kept on the device server. Most requests carry "<stamp>_<request id>" as their
// second field; the server echoes it and the mark replies are posted under that id.
class QZ_SocketLocMark : public QZ_SocketObject {
public:
    static constexpr int kQueryFromCacheId = 8035;
    static constexpr int kQuerySavedPlacesId = 8030;
    static constexpr int kQueryGoHomeId = 8038;
    static constexpr int kCreateId = 8027;
    static constexpr int kCreatePlaceId = 8031;
    static constexpr int kUpdateId = 8028;
    static constexpr int kUpdateHomeId = 8032;
    static constexpr int kUpdateSchoolId = 8033;
    static constexpr int kDeleteId = 8029;
    static constexpr int kCreateGoHomeId = 8036;
    static constexpr int kUpdateGoHomeId = 8037;
    static constexpr int kCreateLocationInfoId = 8086;
    static constexpr int kCreateLocationTimesId = 8088;
    static constexpr int kUpdateLocationId = 8089;
    static constexpr int kQueryLocationDataId = 8090;
    static constexpr int kDeleteLocationInfoId = 8091;
    static constexpr int kDeleteLocationTimesId = 8092;
    static constexpr int kCreatePushMessageId = 8093;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kQueryWord{"R_Q_LOC_MARK"};
    static constexpr QZ_ReplyWord kDeleteWord{"R_D_LOC_MARK"};
    static constexpr QZ_ReplyWord kUpdateWord{"R_U_LOC_MARK"};
    static constexpr QZ_ReplyWord kCreateWord{"R_C_LOC_MARK"};
    static constexpr QZ_ReplyWord kCreateLocationInfoWord{"R_C_LOCATION_INFO"};
    static constexpr QZ_ReplyWord kUpdateLocationInfoWord{"R_U_LOCATION_INFO"};
    static constexpr QZ_ReplyWord kCreateLocationTimesWord{"R_C_LOCATION_TIMES"};
    static constexpr QZ_ReplyWord kUpdateLocationTimesWord{"R_U_LOCATION_TIMES"};
    static constexpr QZ_ReplyWord kQueryLocationDataWord{"R_Q_LOCATION_DATA"};
    static constexpr QZ_ReplyWord kDeleteLocationInfoWord{"R_D_LOCATION_INFO"};
    static constexpr QZ_ReplyWord kDeleteLocationTimesWord{"R_D_LOCATION_TIMES"};
    static constexpr QZ_ReplyWord kCreatePushMessageWord{"R_C_PUSH_MESSAGE_HIS"};
    static constexpr QZ_ReplyWord kHomeSchoolPushWord{"P_HS"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Packers send their request themselves; false when nothing was sent.
    static bool packageQueryOneWearAllLoc(const QVariant &wearId);
    static bool packageQueryLocMark(const QVariantMap &query);
    static bool packageCreateLocMark(const QVariantList &marks);
    static bool packageUpdateLocMarkHsUpdateState(const QVariantList &marks, int state);
    static bool packageDeleteLocMark(const QVariantMap &request);
    static bool packageCreateGoHome(const QVariantMap &mark);
    static bool packageUpdateGoHome(const QVariantMap &mark);
    static bool createLocationInfo(const QVariantList &places);
    static bool updateLocationInfo(const QVariantList &places);
    static bool delLocationInfo(const QVariantList &places);
    static bool createLocationTimes(const QVariantList &periods);
    static bool updateLocationTimes(const QVariantList &periods);
    static bool delLocationTimes(const QVariantList &periods);
    // An empty record asks for all wearers.
    static bool queryLacationData(const QVariantMap &request = {});
    static bool createPushMessage(const QVariantMap &event);

    // The id a mark query or change carries in its echo token.
    static int queryTokenId(const QVariantMap &query);
    static int updateTokenId(const QVariantList &marks, int state);

    static void parseQueryLocMark(const QString &payload);
    static void parseCreateLocMark(const QString &payload);
    static void parseUpdateLocMark(const QString &payload);
    static void parseDeleteLocMark(const QString &payload);
    static void responseCreateLocationInfo(const QString &payload);
    static void responseUpdateLocationInfo(const QString &payload);
    static void responseDelLocationInfo(const QString &payload);
    static void responseCreateLocationTimes(const QString &payload);
    static void responseUpdateLocationTimes(const QString &payload);
    static void responseDelLocationTimes(const QString &payload);
    static void responseQueryLacationData(const QString &payload);
    static void responseCreatePushMessage(const QString &payload);
    static void homeSchoolPushMessage(const QString &payload);

    // The decoders. A mark query's record carries its echo as "echo" and the saved places among
    // its marks as "savedPlaces", for the applier that decides whether they replace the cached ones.
    static QZ_SocketDecoded decodeQueryLocMark(const QString &payload);
    static QZ_SocketDecoded decodeCreateLocMark(const QString &payload);
    static QZ_SocketDecoded decodeUpdateLocMark(const QString &payload);
    static QZ_SocketDecoded decodeDeleteLocMark(const QString &payload);
    static QZ_SocketDecoded decodeHomeSchoolReply(const QString &payload);
    // The push-message history reply, whose failure shows nothing.
    static QZ_SocketDecoded decodeCreatePushMessage(const QString &payload);
    static QZ_SocketDecoded decodeHomeSchoolPush(const QString &payload);
    static void applyQueryLocMark(const QVariantMap &record);

    // Forgets the saved-place queries still waiting for their reply (logout, tests).
    static void forgetPendingQueries();

private:
    static QString token(int id);
    static bool sendWithToken(const QString &word, int id, const QVariant &body);
    static bool sendQuery(const QVariantMap &query, int id);
    static QZ_SocketDecoded decodeMarkChange(const QString &payload, int defaultId, bool mergeReplyObject);
    static QZ_SocketDecoded decodeHomeSchool(const QString &payload, bool alertOnFailure);
};
