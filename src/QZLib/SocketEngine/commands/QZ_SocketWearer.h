#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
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
    static constexpr int kAvatarUploadId = 8024; // sent with the picture by the engine itself
    static constexpr int kAvatarDownloadId = 8025;
    static constexpr int kRelationId = 8084;
    static constexpr int kMembersId = 8095;
    static constexpr int kChangeAdminId = 8096;
    static constexpr int kAdminDeleteId = 8097;
    static constexpr int kWishesPushId = 8112;
    // A head image whose header announces more than this in either direction is not decoded.
    static constexpr int kMaxAvatarSide = 4096;

    // The reply and push words both halves register, as subscribers name them.
    static constexpr QZ_ReplyWord kWearerListWord{"R_Q_WEARER"};
    static constexpr QZ_ReplyWord kBindingCodeWord{"R_G_BINDING_VALIDATION_CODE"};
    static constexpr QZ_ReplyWord kWatchCodeWord{"R_G_TRACKER_VALIDATION_CODE"};
    static constexpr QZ_ReplyWord kBindWord{"R_C_WEARER"};
    static constexpr QZ_ReplyWord kUpdateWearerWord{"R_U_WEARER"};
    static constexpr QZ_ReplyWord kDeleteWearerWord{"R_D_WEARER"};
    static constexpr QZ_ReplyWord kTrackerInfoWord{"R_Q_TRACKER_INFO"};
    static constexpr QZ_ReplyWord kSimChangedPushWord{"TRACKER_CHANGED_SIM"};
    static constexpr QZ_ReplyWord kMembersChangedPushWord{"P_WADC"};
    static constexpr QZ_ReplyWord kAvatarDownloadWord{"R_G_WEARER_AVATAR"};
    static constexpr QZ_ReplyWord kAvatarUploadWord{"R_C_WEARER_AVATAR"};
    static constexpr QZ_ReplyWord kRelationWord{"R_G_TRACKER_INFO"};
    static constexpr QZ_ReplyWord kMembersWord{"R_WEARER_GET_ALL_BINDINGS"};
    static constexpr QZ_ReplyWord kChangeAdminWord{"R_WEARER_CHANGE_ADMIN"};
    static constexpr QZ_ReplyWord kAdminDeleteWord{"R_WEARER_ADMIN_DELETE"};
    static constexpr QZ_ReplyWord kWishesWord{"R_Q_WISHES"};
    static constexpr QZ_ReplyWord kWishesPushWord{"P_WISHES", QZ_ReplyWord::StatusIn::Record};
    static constexpr QZ_ReplyWord kShutDownPushWord{"P_TSTP"};

    // ---- Device list and binding ----

    // Every packer and parser of this half, the wearer list's included; the session adds the
    // queries that follow a wearer list to it.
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

    // The decoders and appliers of this half. The wearer list's record carries the converted
    // devices as "wearers" (with the wire list and whether it was one, for the forgetting); an add
    // or update reply carries the device for the applier, which lays the record being added over
    // it. A payload's echo, when an applier finds its request by it, is "echo".
    static QZ_SocketDecoded decodeWearerListPackage(const QString &payload);
    static QVariant applyWearerList(const QVariantMap &record);
    static QZ_SocketDecoded decodeAddWearData(const QString &payload);
    static QVariantMap applyAddWearData(const QVariantMap &record);
    static QZ_SocketDecoded decodeUpdateWearData(const QString &payload);
    static QVariantMap applyUpdateWearData(const QVariantMap &record);
    static QZ_SocketDecoded decodeDeleteDevice(const QString &payload);
    static QVariantMap applyDeleteDevice(const QVariantMap &record);
    static QZ_SocketDecoded decodeGetBindingValidationCode(const QString &payload);
    static QZ_SocketDecoded decodeSendWatchCode(const QString &payload);
    static QZ_SocketDecoded decodeQueryTrackInfoData(const QString &payload);
    static bool applyQueryTrackInfoData(const QVariantMap &record);
    static QZ_SocketDecoded decodePushTrackerChangeSim(const QString &payload);
    static void applyPushTrackerChangeSim(const QVariantMap &record);
    static QZ_SocketDecoded decodeTrackerChangeMemeberPush(const QString &payload);
    static QVariantMap applyTrackerChangeMemeberPush(const QVariantMap &record);

    // ---- Head images, relations, members and wishes ----

    static void registerPeopleCommands(QZ_SocketCommandTable &table);

    static QString packageDownloadDeviceHeadImg(const QVariantMap &record);
    // The binary reply: four text fields, then the image bytes. The userInfo posted, or an empty
    // record when nothing was stored or posted.
    static QVariantMap parseDownloadDeviceHeadImg(const QByteArray &payload);
    static QVariantMap parseUploadDeviceHeadImg(const QString &payload);
    // A head image being uploaded for the wearer: it is stored as the wearer's only when the
    // server accepts it (R_C_WEARER_AVATAR "0"), whoever is still waiting then.
    static void holdUploadedHeadImage(const QVariant &wearId, const QImage &image);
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

    // The decoders and appliers of this half. The head-image record carries the decoded image as
    // "image"; the upload reply the portrait to remember as "portrait" {wearerId, lut}; the wish
    // records the wishes and their watch.
    static QZ_SocketDecoded decodeDownloadDeviceHeadImg(const QByteArray &payload);
    static QVariantMap applyDownloadDeviceHeadImg(const QVariantMap &record);
    static QZ_SocketDecoded decodeUploadDeviceHeadImg(const QString &payload);
    static QVariantMap applyUploadDeviceHeadImg(const QVariantMap &record);
    static QZ_SocketDecoded decodeGetTrackerRelationBinding(const QString &payload);
    static QZ_SocketDecoded decodeGetTrackerBindMemeberList(const QString &payload);
    static QZ_SocketDecoded decodeTrackerChangeAdmin(const QString &payload);
    static QVariantMap applyTrackerChangeAdmin(const QVariantMap &record);
    static QZ_SocketDecoded decodeTrackerAdminUnbund(const QString &payload);
    static QZ_SocketDecoded decodeTrackerWishesList(const QString &payload);
    static void applyTrackerWishesList(const QVariantMap &record);
    static QZ_SocketDecoded decodeTrackerPushWishes(const QString &payload);
    static QVariantMap applyTrackerPushWishes(const QVariantMap &record);
    static QZ_SocketDecoded decodePushTrackerShutDown(const QString &payload);
    static void applyPushTrackerShutDown(const QVariantMap &record);

    // The guardian's number (the record's "userMobile") into an eight-slot family-number list,
    // sent in the insert form: after binding, into the first empty slot; after an edit, into the
    // slot that held the previous number, else the first empty one. Appended while fewer than eight
    // slots exist; false when there is no room, no number or nothing was sent.
    static bool insertFamilyNumAfterAddDevice(const QVariantList &fns, const QVariantMap &device);
    static bool updateFamilyNumAfterUpdateTrackerWithOldInfo(const QVariantMap &device, const QVariantMap &oldDevice);

private:
    static bool sendGuardianNumber(QVariantList fns, const QVariantMap &device, const QString &previousMobile);
};
