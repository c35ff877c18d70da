/*
 * Picks the portrait for a device map: the photo is looked up by the wearer's id, the default head
 * by the imei. A null pixmap from roundPhoto() is what sends of() on to the default head, while
 * photoOrDefault() makes the same choice without shaping the image. Nothing is kept here, so each
 * call looks the photo up again.
 */
#include "QZ_WatchPortrait.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

QPixmap QZ_WatchPortrait::roundPhoto(const QVariantMap &device, int side, qreal ratio)
{
    const QImage photo = QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(device.value(QZ_SocketKeys::kWearID));
    if (photo.isNull())
        return {};
    // A corner radius of half the side makes the square a circle: 20 for a side of 40.
    return QZ_ViewStyle::roundedPicture(photo, QSize(side, side), side / 2.0, ratio);
}

QString QZ_WatchPortrait::defaultHeadName(const QVariantMap &device)
{
    return QZ_GlobalData::shareQZData()->getDefaultHeadImg(device.value(QZ_SocketKeys::kImei).toString());
}

QImage QZ_WatchPortrait::photoOrDefault(const QVariantMap &device)
{
    const QImage photo = QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(device.value(QZ_SocketKeys::kWearID));
    return photo.isNull() ? QZ_ViewStyle::image(defaultHeadName(device)).toImage() : photo;
}

QPixmap QZ_WatchPortrait::of(const QVariantMap &device, int side, qreal ratio)
{
    const QPixmap photo = roundPhoto(device, side, ratio);
    if (!photo.isNull())
        return photo;
    return QZ_ViewStyle::image(defaultHeadName(device)).scaled(QSize(side, side), Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation);
}
