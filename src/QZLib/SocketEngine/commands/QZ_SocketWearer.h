#pragma once

#include "QZ_SocketObject.h"

#include <QByteArray>
#include <QImage>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Commands about the watches bound to the guardian (the server calls a bound watch a "wearer")
// and the people around them. The device-list and binding commands (QZ_SocketWearerDevices.cpp):
// the wire-to-saved record conversion, Q_WEARER, C_WEARER, U_WEARER, D_WEARER, the two
// validation codes, Q_TRACKER_INFO and the pushes TRACKER_CHANGED_SIM and P_WADC. The head-image,
// relation, member and wish commands and the shut-down push (QZ_SocketWearerPeople.cpp).
class QZ_SocketWearer : public QZ_SocketObject {
public:
    static constexpr int kBindingCodeId = 8017;
    static constexpr int kWatchCodeId = 8018;
    static constexpr int kWearerListId = 8019;
    static constexpr int kBindByFormId = 8020;
    static constexpr int kBindByCodeId = 8021;
    static constexpr int kUpdateWearerId = 8022;
    static constexpr int kDeleteWearerId = 8023;
    static constexpr int kAvatarDownloadId = 8025;
    static constexpr int kRelationId = 8084;
    static constexpr int kMembersId = 8095;
    static constexpr int kChangeAdminId = 8096;
    static constexpr int kAdminDeleteId = 8097;
    static constexpr int kWishesPushId = 8112;
    // A head image larger than this in either direction, or needing more memory, is not decoded.
    static constexpr int kMaxAvatarSide = 4096;
    static constexpr int kAvatarAllocationLimitMb = 64;

    // ---- Device list and binding ----

    // Every packer and parser of this half but the wearer list's, which QZ_SocketSession registers
    // with the step that follows it.
    static void registerDeviceCommands(QZ_SocketCommandTable &table);

    // The saved device record of a wire wearer record; empty when it has no imei or no wearer id.
    static QVariantMap changeWearInfoNetDicToSaveDic(const QVariantMap &wearer);

    static QString packageQWearerData();
    // The device records of a good list (possibly empty); an invalid QVariant otherwise. A full list
    // is the truth: watches the server no longer lists are forgotten as an unbind forgets them.
    static QVariant parseWearerListPackage(const QString &payload);

    static QString packageAddWearData(const QVariantMap &record);
    static QVariantMap parseAddWearData(const QString &payload);
    static QString packageUpdateWearData(const QVariantMap &record);
    static QVariantMap parseUpdateWearData(const QString &payload);
    // The request's stamp remembers which watch it names; the reply removes exactly that watch.
    static QString packageDeleteDevice(const QVariantMap &record);
    static QVariantMap parseDeleteDevice(const QString &payload);
    static QString packageGetBindingValidationCode(const QVariantMap &record);
    static QVariantMap parseGetBindingValidationCode(const QString &payload);
    static QString packageSendWatchCode(const QVariantMap &record);
    static QVariantMap parseSendWatchCode(const QString &payload);
    // true when the request left.
    static bool packageQueryTrackInfo(const QString &imei);
    static bool parseQueryTrackInfoData(const QString &payload);
    static void parsePushTrackerChangeSim(const QString &payload);
    static QVariantMap parseTrackerChangeMemeberPush(const QString &payload);

    // ---- Head images, relations, members and wishes ----

    static void registerPeopleCommands(QZ_SocketCommandTable &table);

    static QString packageDownloadDeviceHeadImg(const QVariantMap &record);
    // The binary reply: four text fields, then the image bytes. The userInfo posted, or an empty
    // record when nothing was stored or posted.
    static QVariantMap parseDownloadDeviceHeadImg(const QByteArray &payload);
    static QVariantMap parseUploadDeviceHeadImg(const QString &payload);
    // A head image from untrusted bytes, bounded in size; a null image when refused or undecodable.
    static QImage decodeHeadImage(const QByteArray &bytes);

    static bool packageGetTrackerRelationBinding(const QString &imei);
    static void parseGetTrackerRelationBinding(const QString &payload);
    static bool packageGetTrackerBindMemberList(const QString &imei);
    static QVariantMap parseGetTrackerBindMemeberList(const QString &payload);
    static bool packageTrackerChangeAdminWithNewAdmin(const QString &imei, const QVariant &newAdminWearerId);
    static QVariantMap parseTrackerChangeAdmin(const QString &payload);
    static bool packageTrackerAdminUnbundDeleteWearIdDeleteMemeberId(const QString &imei, const QVariant &wearerId,
                                                                     const QVariant &memberId);
    static QVariantMap parseTrackerAdminUnbund(const QString &payload);
    static bool packageGetTrackerWishesList(const QString &imei);
    static void parseTrackerWishesList(const QString &payload);
    static QVariantMap parseTrackerPushWishes(const QString &payload);
    static void parsePushTrackerShutDown(const QString &payload);

    // The guardian's number (the record's "userMobile") into an eight-slot family-number list,
    // sent in the insert form: after binding, into the first empty slot; after an edit, into the
    // slot that held the previous number, else the first empty one. Appended while fewer than eight
    // slots exist; false when there is no room, no number or nothing was sent.
    static bool insertFamilyNumAfterAddDevice(const QVariantList &fns, const QVariantMap &device);
    static bool updateFamilyNumAfterUpdateTrackerWithOldInfo(const QVariantMap &device, const QVariantMap &oldDevice);

private:
    static bool sendGuardianNumber(QVariantList fns, const QVariantMap &device, const QString &previousMobile);
};
