// The head photo of the watch screen: from the album or the camera, through the photo layer.
#include "QZ_AddDeviceViewController.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoSource.h"

namespace {
constexpr int kPhotoSheetTag = 1;
} // namespace

void QZ_AddDeviceViewController::openCameraAction()
{
    setFocus();
    auto *sheet = new QZ_CustomTitleAlertView(QString(), QString(), QZ_Localizable::text("取消"),
                                              {QZ_Localizable::text("拍照"), QZ_Localizable::text("从相册中选择")});
    sheet->setObjectName(QStringLiteral("mPhotoSheet"));
    sheet->setTag(kPhotoSheetTag);
    // The alert counts its cancel button as 0; the photo choices are 0 (camera) and 1 (album).
    connect(sheet, &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton, this, [this](int index) {
        if (index > 0)
            takeOnePicture(index - 1);
    });
    sheet->show();
}

void QZ_AddDeviceViewController::takeOnePicture(int index)
{
    const bool album = index == 1;
    if (album ? !QZ_CommonViewMethod::judgeHasAuthForAlbum(true) : !QZ_CommonViewMethod::judgeHasAuthForCamera(true))
        return;
    QZ_PhotoSource *photos = QZ_PhotoSource::installed();
    if (!photos)
        return;
    using Origin = QZ_PhotoSource::Origin;
    const Origin origin = album && photos->isAvailable(Origin::Album) ? Origin::Album : Origin::Camera;
    photos->pickImage(origin, this, [this](const QZ_PhotoSource::Answer &answer) {
        if (answer.hasImage())
            photoTaken(answer.image);
        else if (!answer.refusal.isEmpty())
            QZ_Notifier::showPlainAlert(answer.refusal);
    });
}

void QZ_AddDeviceViewController::photoTaken(const QImage &image)
{
    const int side = qRound(kHeadSide * devicePixelRatioF());
    setHeadImage(QZ_CommonViewMethod::scaleNewRelationImage(image).scaled(side, side, Qt::IgnoreAspectRatio,
                                                                           Qt::SmoothTransformation));
}
