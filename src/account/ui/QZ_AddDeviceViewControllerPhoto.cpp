// The head photo of the watch screen: from the album or the camera, through the photo layer.
#include "QZ_AddDeviceViewController.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_PhotoPicking.h"

void QZ_AddDeviceViewController::openCameraAction()
{
    setFocus();
    QZ_PhotoPicking::showSourceSheet(this, [this](int index) { takeOnePicture(index); });
}

void QZ_AddDeviceViewController::takeOnePicture(int index)
{
    QZ_PhotoPicking::takePicture(index, this, [this](const QImage &picture) { photoTaken(picture); });
}

void QZ_AddDeviceViewController::photoTaken(const QImage &image)
{
    const int side = qRound(kHeadSide * devicePixelRatioF());
    setHeadImage(QZ_CommonViewMethod::scaleNewRelationImage(image).scaled(side, side, Qt::IgnoreAspectRatio,
                                                                           Qt::SmoothTransformation));
}
