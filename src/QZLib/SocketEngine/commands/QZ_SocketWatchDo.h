#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QString>

class QZ_SocketCommandTable;

// Orders the watch carries out at once (locate, call back, belt / collision / continuous-locating
// switches, collision level, step upload, snapshot): one "CMD" line each, answered by "ACM".
class QZ_SocketWatchDo {
public:
    // Request ids the server echoes in the ACM reply; screens match their reply by them.
    static constexpr int kLocateId = 8007;
    static constexpr int kDialId = 8008;
    static constexpr int kBeltId = 8009;
    static constexpr int kCollisionId = 8010;
    static constexpr int kContinuousLocId = 8011;
    static constexpr int kCollisionLevelId = 8013;
    static constexpr int kSilentSwitchId = 8014; // a switch whose reply shows no alert
    static constexpr int kUploadStepId = 8015;   // a reply that is neither shown nor published
    static constexpr int kCaptureId = 8016;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kWatchCommandWord{"ACM"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Each packer sends its line and returns true; false when nothing was sent (an imei or number
    // that is missing or malformed, or no connection).
    static bool packageWatchDo_Loc(const QString &imei);
    static bool packageWatchDo_DialWithMobile(const QString &imei, const QString &mobile);
    static bool packageWatchDo_SetBeltSwithWithImei(bool on, const QString &imei);
    static bool packageWatchDo_SetCillSwithWithImei(bool on, const QString &imei);
    static bool packageWatchDo_SetContineLocSwithWithImei(bool on, const QString &imei);
    static bool packageWatchDo_SetCillLevelWithImei(int level, const QString &imei);
    static bool packageWatchDo_SetContineLocSwithWithImeiNeedAlert(bool on, const QString &imei, bool alert);
    static bool packageWatchDo_SetCillSwithWithImeiNeedAlert(bool on, const QString &imei, bool alert);
    static bool packageWatchDo_UploadStep(const QString &imei);
    static bool packageWatchDo_Capture(const QString &imei);

    // ACM: true for status "0".
    static bool parseWatchDoResponse(const QString &payload);
    static QZ_SocketDecoded decodeWatchDoResponse(const QString &payload);
    static bool applyWatchDoResponse(const QVariantMap &record);

private:
    static bool sendLine(int requestId, const QString &imei, const QString &watchCommand);
};
