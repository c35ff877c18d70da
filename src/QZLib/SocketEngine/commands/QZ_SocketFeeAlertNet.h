#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class QZ_SocketCommandTable;

// Size: large because each of its five functions is a request, its reply and a push, each word a packer, a
// decoder and an applier of a few lines landing in the same per-watch caches.
// Five small watch functions, each a request, its reply and a push: the SIM balance / data query
// (answered later by P_TARIFFS), the ring mode, the connect mode, the SMS location switch and the
// automatic answer. Replies and pushes land in the per-watch settings and fee caches.
class QZ_SocketFeeAlertNet {
public:
    static constexpr int kTariffsId = 8069;
    static constexpr int kRingModeId = 8071;
    static constexpr int kConnectModeId = 8073;
    static constexpr int kConnectModePushId = 8074;
    static constexpr int kSmsLocId = 8075;
    static constexpr int kSmsLocPushId = 8076;
    static constexpr int kAutoAnswerId = 8078;
    static constexpr int kAutoAnswerPushId = 8079;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kTariffsPushWord{"P_TARIFFS"};
    static constexpr QZ_ReplyWord kTariffsWord{"R_Q_TARIFFS"};
    static constexpr QZ_ReplyWord kConnectModeWord{"R_S_CONNECT_MODE"};
    static constexpr QZ_ReplyWord kConnectModePushWord{"P_CM"};
    static constexpr QZ_ReplyWord kRingModeWord{"R_S_RING_MODE"};
    static constexpr QZ_ReplyWord kRingModePushWord{"P_RI"};
    static constexpr QZ_ReplyWord kSmsLocWord{"R_S_SMS_LOC"};
    static constexpr QZ_ReplyWord kSmsLocPushWord{"P_SMS_LOC"};
    static constexpr QZ_ReplyWord kAutoAnswerWord{"R_S_AUTO_ANSWER"};
    static constexpr QZ_ReplyWord kAutoAnswerPushWord{"P_AA"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // The fee-query screen answers whether it is the screen on top; it then shows the fee push
    // itself and the parser raises no alert for the selected watch.
    static void setFeeScreenOnTopCheck(std::function<bool()> check);

    // Every packer sends its request and returns true; false when nothing was sent (a missing or
    // malformed imei or value, or no connection).
    static bool packetQueryTrackerFeeWithContent(const QString &imei, const QString &queryType);
    static bool packetSetTrackerRingMethod(const QVariantMap &record);
    static bool packetSetTrackerLinkNetMethod(const QVariantMap &record);
    static bool socketPackageSetSmsLocWithFlag(const QString &imei, int on);
    static bool socketPackageSetPaLocWithFlagWithTime(const QString &imei, int answerType, int time);

    // Each parser decodes then applies, and returns the userInfo it posted (empty when it posted
    // nothing).
    static QVariantMap parseQueryTrackerFee(const QString &payload);
    static QVariantMap parsePushTrackerFee(const QString &payload);
    static QVariantMap parseSetTrackerRingMethod(const QString &payload);
    static QVariantMap parsePushTrackerRingMethod(const QString &payload);
    static QVariantMap parseSetTrackerLinkNetMethod(const QString &payload);
    static QVariantMap parsePushTrackerLinkNetMethod(const QString &payload);
    static QVariantMap parseSetSmsLoc(const QString &payload);
    static QVariantMap parsePushSmsLoc(const QString &payload);
    static QVariantMap parseSetPaLoc(const QString &payload);
    static QVariantMap parsePushPaLoc(const QString &payload);

    // The decoders. The fee push's record carries "fee" {imei, selType, result, currentTime} for
    // the fee cache; the setting pushes carry their watches' settings.
    static QZ_SocketDecoded decodeQueryTrackerFee(const QString &payload);
    static QZ_SocketDecoded decodePushTrackerFee(const QString &payload);
    static QZ_SocketDecoded decodeSetTrackerRingMethod(const QString &payload);
    static QZ_SocketDecoded decodePushTrackerRingMethod(const QString &payload);
    static QZ_SocketDecoded decodeSetTrackerLinkNetMethod(const QString &payload);
    static QZ_SocketDecoded decodePushTrackerLinkNetMethod(const QString &payload);
    static QZ_SocketDecoded decodeSetSmsLoc(const QString &payload);
    static QZ_SocketDecoded decodePushSmsLoc(const QString &payload);
    static QZ_SocketDecoded decodeSetPaLoc(const QString &payload);
    static QZ_SocketDecoded decodePushPaLoc(const QString &payload);
    // Caches the fee, posts, and tells the guardian unless the fee screen on top shows it.
    static QVariantMap applyPushTrackerFee(const QVariantMap &record);

private:
    static QZ_SocketDecoded decodeStatusReply(const QString &payload, int id, bool withSuccessMsg, bool postEmptyStatus);
    static QZ_SocketDecoded decodeSettingPush(const QString &payload, const QString &jsonKey, const QString &settingKey,
                                              const QVariantMap &posted);
};
