#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <functional>
#include <memory>

class QZ_DeviceListStore;

// The watches' head images: files of the documents folder's "qzPortrait" named by the wearer key,
// only ever for digit-only keys, with the images decoded so far kept in memory at the size they
// are shown; which server picture ("wearPicID") each file is (preference "portraitId", by imei);
// and the names of the default head pictures for a watch without one.
class QZ_HeadImageStore {
public:
    // The side head images are kept at: the largest portrait a screen draws (90 points) at a
    // pixel ratio of four. A picture larger than that is scaled down as it is decoded.
    static constexpr int kShownSide = 360;

    explicit QZ_HeadImageStore(const QZ_DeviceListStore &devices);
    ~QZ_HeadImageStore();

    // False when refused or not written.
    bool save(const QImage &image, const QVariant &wearId);
    // A picture's bytes from the device server: decoded (bounded, scaled to the shown size),
    // encoded and written on a worker thread, one picture at a time; then, on the main thread,
    // kept and done(true), or done(false) when it was refused. A wearer's newer bytes take the
    // place of those still waiting (whose done is not called). Refused at once, false, for a key
    // that is not digits.
    bool saveInBackground(const QByteArray &bytes, const QVariant &wearId, std::function<void(bool stored)> done);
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
    struct Waiting {
        QByteArray bytes;
        std::function<void(bool)> done;
    };

    QString imeiOf(const QVariant &wearId) const;
    QVariant serverPicture(const QString &imei) const;
    void rememberServerPicture(const QVariant &wearId);
    void startNext();
    void finished(const QString &key, const QImage &image, bool written);

    const QZ_DeviceListStore &mDevices;
    QHash<QString, Waiting> mWaiting;
    QStringList mWaitingOrder;
    bool mWorking = false;
    // Results posted back after the store went are dropped: they hold only a weak reference.
    std::shared_ptr<QZ_HeadImageStore *> mSelf;
    QThreadPool mWorker;
};
