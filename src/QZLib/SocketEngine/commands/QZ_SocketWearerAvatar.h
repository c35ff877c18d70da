#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QZ_SocketCommandTable;

// A watch's head image: its download (G_WEARER_AVATAR, a binary reply) into the head-image store,
// and the server's answer to an upload (R_C_WEARER_AVATAR) that makes the picture sent the stored one.
class QZ_SocketWearerAvatar : public QZ_SocketObject {
public:
    static constexpr int kAvatarUploadId = 8024; // sent with the picture by the engine itself
    static constexpr int kAvatarDownloadId = 8025;
    // A head image whose header announces more than this in either direction is not decoded.
    static constexpr int kMaxAvatarSide = 4096;

    static constexpr QZ_ReplyWord kAvatarDownloadWord{"R_G_WEARER_AVATAR"};
    static constexpr QZ_ReplyWord kAvatarUploadWord{"R_C_WEARER_AVATAR"};

    static void registerCommands(QZ_SocketCommandTable &table);

    static QString packageDownloadDeviceHeadImg(const QVariantMap &record);
    // The binary reply: four text fields, then the image bytes. Nothing is posted at once: the
    // reply's notification follows once the picture is stored, off the main thread, for a wearer
    // of the account or one whose picture the phone asked for; nothing is kept for any other.
    // Returns the empty record.
    static QVariantMap parseDownloadDeviceHeadImg(const QByteArray &payload);
    static QVariantMap parseUploadDeviceHeadImg(const QString &payload);
    // A head image being uploaded for the wearer: it is stored as the wearer's only when the
    // server accepts it (R_C_WEARER_AVATAR "0"), whoever is still waiting then.
    static void holdUploadedHeadImage(const QVariant &wearId, const QImage &image);
    // The upload will never be answered (its link dropped): the image is not kept for a reply.
    static void releaseHeldHeadImage(const QVariant &wearId);
    // A head image from untrusted bytes, bounded in size; a null image when refused or undecodable.
    static QImage decodeHeadImage(const QByteArray &bytes);

    // The download's record carries the picture's bytes, their header checked, as "imageBytes";
    // the upload reply the portrait to remember as "portrait" {wearerId, lut}.
    static QZ_SocketDecoded decodeDownloadDeviceHeadImg(const QByteArray &payload);
    static QVariantMap applyDownloadDeviceHeadImg(const QVariantMap &record);
    static QZ_SocketDecoded decodeUploadDeviceHeadImg(const QString &payload);
    static QVariantMap applyUploadDeviceHeadImg(const QVariantMap &record);
};
