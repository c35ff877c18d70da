#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The policy holder's signature of one watch: the bytes of one PNG picture in the documents
// folder's "qzIssuranceSign/<imei>". The insurance entry writes the picture a reply carries, the
// pad writes a drawn one, the form and the policy view read it, the form deletes it on opening.
// An imei names the file only when it is 1-20 letters and digits, so no text can lead the path
// elsewhere; the folder and the file are the owner's only.
class QZ_IssuranceSignFile {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kMaxSide = 2048;

    static bool isFileImei(const QString &imei);
    // Empty for an imei that cannot name a file.
    static QString pathOf(const QString &imei);
    // Written atomically, replacing an earlier file, only when the bytes decode as a PNG picture
    // within the size and allocation limits; false when nothing was written.
    static bool saveOneDeviceSignImgWithImei(const QByteArray &png, const QString &imei);
    static bool saveOneDeviceSignImgWithImei(const QImage &image, const QString &imei);
    // The stored picture; null for an unfit imei, a missing file or one that is not a picture.
    static QImage getOneDeviceSignImgWithaImei(const QString &imei);
    // The stored bytes as they are; empty when there is no file.
    static QByteArray bytesOf(const QString &imei);
    static void deleteOneDeviceSignImgWithaImei(const QString &imei);

    // The picture the bytes hold when they are a PNG within the limits; null otherwise.
    static QImage decodePng(const QByteArray &png);
};
