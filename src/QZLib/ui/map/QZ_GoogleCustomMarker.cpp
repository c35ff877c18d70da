/*
 * Composes a marker's icon in two passes: first the dot goes beneath the pin on a canvas as tall
 * as both, then the round portrait, if one can be made, goes into the pin's head. Layout uses
 * device independent sizes, so images with a higher pixel ratio are placed alike.
 */
#include "QZ_GoogleCustomMarker.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_PortraitImage.h"

QImage QZ_GoogleCustomMarker::getHandleMortrait() const
{
    const QImage pin = QZ_PortraitImage::named(QStringLiteral("qzloc_childPin.png"));
    const QImage dot = QZ_PortraitImage::named(QStringLiteral("qzloc_bluedot.png"));
    const QSizeF p = pin.deviceIndependentSize();
    const QSizeF d = dot.deviceIndependentSize();
    const int x = int(p.width() - d.width()) / 2;
    const QImage base = QZ_PortraitImage::combine(pin, dot, QRectF(QPointF(0, 0), p), QRectF(x, p.height(), d.width(), d.height()),
                                                  QSizeF(p.width(), p.height() + d.height()));
    // A watch with no photo shows its round default face: the pin is drawn already.
    const QImage face =
        mMortrait.isNull() ? QZ_PortraitImage::named(QZ_GlobalData::shareQZData()->getDefaultHeadImg(mDeviceID)) : mMortrait;
    const QImage round =
        face.isNull() ? QImage() : QZ_PortraitImage::imageWithIconName({}, face, {}, QZ_AppColors::kBrandBlue, 2, QSizeF(34, 34));
    if (round.isNull())
        return base;
    const QSizeF b = base.deviceIndependentSize();
    // Inset by 10 on the left and right: a base 58 wide gives a portrait square of 38.
    return QZ_PortraitImage::combine(base, round, QRectF(QPointF(0, 0), b), QRectF(10, 8, b.width() - 20, b.width() - 20), b);
}
