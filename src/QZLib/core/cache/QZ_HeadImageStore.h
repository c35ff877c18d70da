#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>

class QZ_DeviceListStore;

// The watches' head images: files of the documents folder's "qzPortrait" named by the wearer key,
// only ever for digit-only keys, with the images decoded so far kept in memory; which server
// picture ("wearPicID") each file is (preference "portraitId", by imei); and the names of the
// default head pictures for a watch without one.
class QZ_HeadImageStore {
public:
    explicit QZ_HeadImageStore(const QZ_DeviceListStore &devices) : mDevices(devices) {}

    // False when refused or not written.
    bool save(const QImage &image, const QVariant &wearId);
    // A null image when there is none.
    QImage image(const QVariant &wearId);
    // The head image on disk is not the server's current picture.
    bool needsDownload(const QVariant &wearId) const;
    // The default picture's name for a watch: the girl's when its record's "gender" is the number 0,
    // else the plain one (also for an unknown watch), with the use's suffix ("_border", "_hb").
    QString defaultHead(const QString &imei, const QString &suffix) const;
    // The watch is unbound: its image, its file and which picture it was go.
    void forget(const QString &wearerKey, const QString &imei);

    // Decoded in memory, by wearer key (emptied at logout).
    QHash<QString, QImage> mDevicePortraitImgDic;

private:
    QString imeiOf(const QVariant &wearId) const;
    QVariant serverPicture(const QString &imei) const;

    const QZ_DeviceListStore &mDevices;
};
