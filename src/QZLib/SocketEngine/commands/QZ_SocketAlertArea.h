#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The watch's geofence: query, create and change one fence, switch its alarm, and the server's
// pushes about a changed fence and a raised fence alarm. Fences are cached per wearer.
class QZ_SocketAlertArea : public QZ_SocketObject {
public:
    static constexpr int kCreateId = 8052;
    static constexpr int kUpdateId = 8053;
    static constexpr int kQueryId = 8055;
    static constexpr int kEnableId = 8105;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kQueryWord{"R_G_ALERT_AREA"};
    static constexpr QZ_ReplyWord kCreateWord{"R_C_ALERT_AREA"};
    static constexpr QZ_ReplyWord kUpdateWord{"R_U_ALERT_AREA"};
    static constexpr QZ_ReplyWord kEnableWord{"R_ENABLE_ALERT_AREA"};
    static constexpr QZ_ReplyWord kFencePushWord{"P_ALERT"};
    static constexpr QZ_ReplyWord kAlertMessagePushWord{"P_ALERT_MSG"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Remembers the wearer of the area, then asks for the fence when the connection can carry it.
    static void socketCall_getAreaAlertWithWearID(const QVariant &areaId, const QVariant &wearId);

    static QString packageQueryAlertArea(const QVariantMap &record);
    static QString packageCreateAlertArea(const QVariantMap &record);
    static QString packageUpdateAlertArea(const QVariantMap &record);
    // Sends the alarm switch itself; false when an id is missing (nothing sent) or it was not sent.
    static bool packageEnableAlertAreaWithAreaIdWithWearId(bool enable, const QVariant &areaId, const QVariant &wearId);

    static void parseQueryAlertArea(const QString &payload);
    static void parseCreateAlertArea(const QString &payload);
    static void parseUpdateAlertArea(const QString &payload);
    // The record {cmd, id 8105, para}; nothing is posted for this reply.
    static QVariantMap paraseEnableAlertArea(const QString &payload);
    static void parseNewEffenceInfo(const QString &payload);
    // The decoded alarm object, or an empty record when the push carried none.
    static QVariantMap parseOutEffenceAlert(const QString &payload);

    // The decoders. A fence record carries the fence's id as "areaID" for the applier, which finds
    // the fence's watch; the alarm push's record carries the alarm object as "alarm".
    static QZ_SocketDecoded decodeQueryAlertArea(const QString &payload);
    static QZ_SocketDecoded decodeCreateAlertArea(const QString &payload);
    static QZ_SocketDecoded decodeUpdateAlertArea(const QString &payload);
    static QZ_SocketDecoded decodeEnableAlertArea(const QString &payload);
    static QZ_SocketDecoded decodeNewEffenceInfo(const QString &payload);
    static QZ_SocketDecoded decodeOutEffenceAlert(const QString &payload);
    // Files the fences under their watch, then posts.
    static QVariantMap applyQueryAlertArea(const QVariantMap &record);
    static QVariantMap applyEnableAlertArea(const QVariantMap &record);
    static void applyNewEffenceInfo(const QVariantMap &record);
    static QVariantMap applyOutEffenceAlert(const QVariantMap &record);

private:
    static QVariantMap readFenceObject(const QString &json);
    static QVariant wearerOfArea(const QVariant &areaId);
    static QString fenceDefinition(const QVariantMap &para, bool withId);
    static QZ_SocketDecoded decodeAreaChange(const QString &payload, int id);
    // The fences of the record's para with their watch, which is returned (invalid when unknown).
    static QVariant attachWearer(QVariantMap &record);
};
