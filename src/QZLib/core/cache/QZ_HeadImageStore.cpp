#include "QZ_HeadImageStore.h"

#include "QZ_BoundedImageDecoder.h"
#include "QZ_DeviceListStore.h"
#include "QZ_Paths.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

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
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    return digitsOnly.match(key).hasMatch();
}
} // namespace

QString QZ_HeadImageStore::imeiOf(const QVariant &wearId) const
{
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
    const QString folder = headFolder();
    QDir().mkpath(folder);
    QSaveFile file(folder + key);
    const bool written = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
    mDevicePortraitImgDic.insert(key, image);

    const QString imei = imeiOf(wearId);
    const QVariant picId = serverPicture(imei);
    if (!imei.isEmpty() && !QZ_WearerKey::isNull(picId))
        QZ_PreferenceDictionary(kPortraitId).setValue(imei, picId);
    return written;
}

QImage QZ_HeadImageStore::image(const QVariant &wearId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!isDigitKey(key))
        return QImage();
    if (mDevicePortraitImgDic.contains(key))
        return mDevicePortraitImgDic.value(key);
    const QString path = headFolder() + key;
    if (!QFileInfo::exists(path))
        return QImage();
    // Head images are stored as PNG within the bound their download had.
    const QImage image = QZ_BoundedImageDecoder(QStringLiteral("stored head image"), {QZ_BoundedImageDecoder::Format::Png,
                                                QZ_BoundedImageDecoder::Format::Jpeg}, kMaxStoredHeadSide)
                             .decodeFile(path, kMaxStoredHeadBytes);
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
    if (QZ_WearerKey::isNull(picId))
        return false;
    const qint64 stored = QZ_WearerKey::int64Of(QZ_PreferenceDictionary(kPortraitId).value(imei));
    return stored != QZ_WearerKey::int64Of(picId);
}

QString QZ_HeadImageStore::defaultHead(const QString &imei, const QString &suffix) const
{
    const QVariantMap watch = imei.isEmpty() ? QVariantMap() : mDevices.findByImei(imei);
    const QVariant gender = watch.value(QStringLiteral("gender"));
    const bool girl = QZ_WearerKey::isNumber(gender) && gender.toDouble() == 0;
    return QStringLiteral("qz_defaultHead") + (girl ? QStringLiteral("_girl") : QString()) + suffix
           + QStringLiteral(".png");
}

void QZ_HeadImageStore::forget(const QString &wearerKey, const QString &imei)
{
    mDevicePortraitImgDic.remove(wearerKey);
    QZ_PreferenceDictionary(kPortraitId).remove(imei);
    // Nothing but a digit-only key's file is ever removed.
    const QDir heads(headFolder());
    if (heads.exists() && isDigitKey(wearerKey))
        QFile::remove(heads.filePath(wearerKey));
}
