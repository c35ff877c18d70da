/*
 * Stores a watch's head image under its wearer key: first as a PNG on disk, then in the memory
 * cache, and last the server's picture id in the preferences. The key becomes a file name, so it
 * is checked before a path is built from it. A failure up to the file write returns false and
 * leaves the cache and the recorded id as they were.
 */
#include "QZ_DeviceHeadImages.h"

#include "QZ_GlobalData.h"
#include "QZ_Paths.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_WearerKey.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

QString QZ_DeviceHeadImages::folder()
{
    return QZ_Paths::documentsFolder() + QStringLiteral("/qzPortrait/");
}

bool QZ_DeviceHeadImages::isFileSafeWearerId(const QString &wearId)
{
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{1,20}$"));
    return digitsOnly.match(wearId).hasMatch();
}

bool QZ_DeviceHeadImages::saveOneDeviceHeadImgWithWearID(const QImage &image, const QVariant &wearId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!isFileSafeWearerId(key)) {
        qWarning() << "head image refused: wearer id" << key << "is not a plain number";
        return false;
    }
    if (image.isNull())
        return false;
    if (!QDir().mkpath(folder()))
        return false;
    QSaveFile file(folder() + key);
    // QSaveFile replaces the old picture only in commit(), so a failed encoding or write keeps the
    // previous file.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        qWarning() << "head image of wearer" << key << "not written:" << file.errorString();
        return false;
    }
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->mDevicePortraitImgDic.insert(key, image);
    const QString imei = data->wearIdToImei(wearId);
    const QVariant picId = data->getOneDeviceInfoByImei(imei).value(QStringLiteral("wearPicID"));
    if (!imei.isEmpty() && picId.isValid() && !picId.isNull())
        QZ_PreferenceDictionary(QStringLiteral("portraitId")).setValue(imei, picId);
    return true;
}
