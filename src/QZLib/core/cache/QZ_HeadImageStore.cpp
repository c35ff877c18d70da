/*
 * Keeps each wearer's portrait in memory and as a PNG file, and remembers which server picture it
 * belongs to. New bytes enter a waiting list, startNext hands one entry at a time to the worker,
 * and finished, queued back through the application object, caches the picture and starts the
 * next. The worker uses only its own copies, so the waiting list, the working flag and the image
 * hash need no lock as long as callers stay on the application's thread. Reading tries memory
 * first, then the disk.
 */
#include "QZ_HeadImageStore.h"

#include "QZ_BoundedImageDecoder.h"
#include "QZ_DeviceListStore.h"
#include "QZ_KeptFile.h"
#include "QZ_Paths.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
constexpr int kMaxStoredHeadSide = 4096;
constexpr qint64 kMaxStoredHeadBytes = 16 * 1024 * 1024;

const QString kPortraitId = QStringLiteral("portraitId");

QString headFolder()
{
    return QZ_Paths::documentsFolder() + QStringLiteral("/qzPortrait/");
}

// Head-image files are named by wearer keys made only of digits; any other key is refused.
bool isDigitKey(const QString &key)
{
    // An empty key fails too, since the pattern needs at least one digit; being static, the
    // expression is built once.
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    return digitsOnly.match(key).hasMatch();
}
QZ_BoundedImageDecoder headDecoder(const QString &use)
{
    return QZ_BoundedImageDecoder(use, {QZ_BoundedImageDecoder::Format::Png, QZ_BoundedImageDecoder::Format::Jpeg},
                                  kMaxStoredHeadSide)
        .scaledToFit(QZ_HeadImageStore::kShownSide);
}

QImage shownSize(const QImage &image)
{
    const int side = QZ_HeadImageStore::kShownSide;
    // Smaller pictures are never enlarged. A 720 by 480 picture exceeds 360 on a side and becomes
    // 360 by 240.
    if (image.width() <= side && image.height() <= side)
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool writePng(const QImage &image, const QString &folder, const QString &key)
{
    QByteArray png;
    // Encoding goes to memory first, so a picture that cannot be encoded leaves the file already
    // on disk untouched.
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    QDir().mkpath(folder);
    return QZ_KeptFile::write(folder + key, png);
}
} // namespace

QZ_HeadImageStore::QZ_HeadImageStore(const QZ_DeviceListStore &devices)
    : mDevices(devices), mSelf(std::make_shared<QZ_HeadImageStore *>(this))
{
    mWorker.setMaxThreadCount(1);
}

// The worker's picture in hand is finished before the store goes (its result is then dropped).
QZ_HeadImageStore::~QZ_HeadImageStore()
{
    // This is the only lasting strong reference: once it is gone, a result still queued fails to
    // lock and never reaches the destroyed store.
    mSelf.reset();
    mWorker.waitForDone();
}

QString QZ_HeadImageStore::imeiOf(const QVariant &wearId) const
{
    // An id that is neither number nor text is not looked up; the empty imei then makes
    // rememberServerPicture do nothing.
    if (!QZ_WearerKey::isNumber(wearId) && !QZ_WearerKey::isText(wearId))
        return QString();
    return QZ_WearerKey::keyOf(mDevices.findByWearId(wearId).value(QZ_SocketKeys::kImei));
}

QVariant QZ_HeadImageStore::serverPicture(const QString &imei) const
{
    return imei.isEmpty() ? QVariant() : mDevices.findByImei(imei).value(QStringLiteral("wearPicID"));
}

bool QZ_HeadImageStore::save(const QImage &image, const QVariant &wearId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!isDigitKey(key) || image.isNull()) {
        qWarning().noquote() << "head image not saved for wearer" << wearId.toString();
        return false;
    }
    const QImage shown = shownSize(image);
    const bool written = writePng(shown, headFolder(), key);
    mDevicePortraitImgDic.insert(key, shown);
    rememberServerPicture(wearId);
    return written;
}

void QZ_HeadImageStore::rememberServerPicture(const QVariant &wearId)
{
    const QString imei = imeiOf(wearId);
    const QVariant picId = serverPicture(imei);
    if (!imei.isEmpty() && !QZ_WearerKey::isNull(picId))
        QZ_PreferenceDictionary(kPortraitId).setValue(imei, picId);
}

bool QZ_HeadImageStore::saveInBackground(const QByteArray &bytes, const QVariant &wearId, std::function<void(bool)> done)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!isDigitKey(key)) {
        qWarning().noquote() << "head image not saved for wearer" << wearId.toString();
        return false;
    }
    // A wearer already waiting keeps its place in the order and only the entry is replaced. The
    // key of the picture in work has left the order, so newer bytes for it are queued again.
    if (!mWaiting.contains(key))
        mWaitingOrder.append(key);
    mWaiting.insert(key, {bytes, std::move(done)});
    startNext();
    return true;
}

void QZ_HeadImageStore::startNext()
{
    if (mWorking || mWaitingOrder.isEmpty())
        return;
    const QString key = mWaitingOrder.takeFirst();
    // The entry is read, not taken, because finished still needs its callback.
    const QByteArray bytes = mWaiting.value(key).bytes;
    const QString folder = headFolder();
    const std::weak_ptr<QZ_HeadImageStore *> store = mSelf;
    mWorking = true;
    mWorker.start([store, key, bytes, folder] {
        const QImage image = headDecoder(QStringLiteral("head image")).decode(bytes);
        const bool written = !image.isNull() && writePng(image, folder, key);
        // With the application object as context the result is handled in that object's thread,
        // where the waiting list and the image hash are used, and not on the worker.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [store, key, image, written] {
                if (const std::shared_ptr<QZ_HeadImageStore *> alive = store.lock())
                    (*alive)->finished(key, image, written);
            },
            Qt::QueuedConnection);
    });
}

void QZ_HeadImageStore::finished(const QString &key, const QImage &image, bool written)
{
    mWorking = false;
    // Newer bytes of the same wearer that came meanwhile are still to do; this result stands
    // until they are.
    const bool superseded = mWaitingOrder.contains(key);
    // If bytes B arrived while A was in work, the entry already holds B's callback and must stay
    // for B's own run. Otherwise the entry is taken out together with its callback.
    const std::function<void(bool)> done = superseded ? nullptr : mWaiting.take(key).done;
    const bool stored = written && !image.isNull();
    if (stored) {
        mDevicePortraitImgDic.insert(key, image);
        rememberServerPicture(key);
    }
    startNext();
    // The callback comes last, when the flag and the waiting list are settled, so it may itself
    // call saveInBackground.
    if (done)
        done(stored);
}

QImage QZ_HeadImageStore::image(const QVariant &wearId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!isDigitKey(key))
        return QImage();
    if (mDevicePortraitImgDic.contains(key))
        return mDevicePortraitImgDic.value(key);
    const QString path = headFolder() + key;
    // A missing or undecodable file is not remembered, so the next call looks at the disk again.
    if (!QFileInfo::exists(path))
        return QImage();
    // Head images are stored as PNG within the bound their download had; one written by an
    // earlier version may be larger than it is shown.
    const QImage image = headDecoder(QStringLiteral("stored head image")).decodeFile(path, kMaxStoredHeadBytes);
    if (image.isNull())
        return QImage();
    mDevicePortraitImgDic.insert(key, image);
    return image;
}

bool QZ_HeadImageStore::needsDownload(const QVariant &wearId) const
{
    if (QZ_WearerKey::keyOf(wearId).isEmpty())
        return false;
    const QString imei = imeiOf(wearId);
    const QVariant picId = serverPicture(imei);
    // Without a server picture there is nothing to fetch, whatever id was remembered.
    if (QZ_WearerKey::isNull(picId))
        return false;
    const qint64 stored = QZ_WearerKey::int64Of(QZ_PreferenceDictionary(kPortraitId).value(imei));
    return stored != QZ_WearerKey::int64Of(picId);
}

QString QZ_HeadImageStore::defaultHead(const QString &imei, const QString &suffix) const
{
    const QVariantMap watch = imei.isEmpty() ? QVariantMap() : mDevices.findByImei(imei);
    const QVariant gender = watch.value(QStringLiteral("gender"));
    // A missing gender also converts to 0, so the number check keeps it from counting as a girl.
    // Gender 0 with the suffix "_hb" gives "qz_defaultHead_girl_hb.png".
    const bool girl = QZ_WearerKey::isNumber(gender) && gender.toDouble() == 0;
    return QStringLiteral("qz_defaultHead") + (girl ? QStringLiteral("_girl") : QString()) + suffix
           + QStringLiteral(".png");
}

void QZ_HeadImageStore::forget(const QString &wearerKey, const QString &imei)
{
    mDevicePortraitImgDic.remove(wearerKey);
    mWaiting.remove(wearerKey);
    mWaitingOrder.removeAll(wearerKey);
    QZ_PreferenceDictionary(kPortraitId).remove(imei);
    // Nothing but a digit-only key's file is ever removed.
    const QDir heads(headFolder());
    if (heads.exists() && isDigitKey(wearerKey))
        QFile::remove(heads.filePath(wearerKey));
}
