#pragma once

#include "QZ_SocketObject.h"

#include <QByteArray>
#include <QImage>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Commands about a watch and the people around it. This header holds the head-image, relation,
// member and wish commands and the shut-down push (QZ_SocketWearerPeople.cpp); the device-list and
// binding commands join it from their own source file.
class QZ_SocketWearer : public QZ_SocketObject {
public:
    static constexpr int kAvatarDownloadId = 8025;
    static constexpr int kRelationId = 8084;
    static constexpr int kMembersId = 8095;
    static constexpr int kChangeAdminId = 8096;
    static constexpr int kAdminDeleteId = 8097;
    static constexpr int kWishesPushId = 8112;
    // A head image larger than this in either direction, or needing more memory, is not decoded.
    static constexpr int kMaxAvatarSide = 4096;
    static constexpr int kAvatarAllocationLimitMb = 64;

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
