/*
 * Asks where a picture should come from and then fetches it. showSourceSheet() turns the pressed
 * button into a source index, which is what takePicture() expects. That function checks the
 * permission for the source, asks the installed photo source and hands on the picture or shows the
 * refusal.
 */
#include "QZ_PhotoPicking.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoSource.h"

void QZ_PhotoPicking::showSourceSheet(QObject *context, std::function<void(int index)> chosen)
{
    auto *sheet = new QZ_CustomTitleAlertView(QString(), QString(), QZ_Localizable::text("取消"),
                                              {QZ_Localizable::text("拍照"), QZ_Localizable::text("从相册中选择")});
    sheet->setObjectName(QStringLiteral("mPhotoSheet"));
    sheet->showChoicesOnly();
    // The alert counts its cancel button as 0; the photo choices are 0 (camera) and 1 (album).
    QObject::connect(sheet, &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton, context,
                     [chosen = std::move(chosen)](int index) {
                         // Button 2, the album, becomes 1; button 0 is the cancel button and runs
                         // nothing.
                         if (index > 0)
                             chosen(index - 1);
                     });
    sheet->show();
}

void QZ_PhotoPicking::takePicture(int index, QObject *context, std::function<void(const QImage &picture)> taken)
{
    // Any index other than 1 is treated as the camera.
    const bool album = index == 1;
    if (album ? !QZ_CommonViewMethod::judgeHasAuthForAlbum(true) : !QZ_CommonViewMethod::judgeHasAuthForCamera(true))
        return;
    QZ_PhotoSource *photos = QZ_PhotoSource::installed();
    // With no photo source installed the request ends here and the callback does not run.
    if (!photos)
        return;
    using Origin = QZ_PhotoSource::Origin;
    const Origin origin = album && photos->isAvailable(Origin::Album) ? Origin::Album : Origin::Camera;
    photos->pickImage(origin, context, [taken = std::move(taken)](const QZ_PhotoSource::Answer &answer) {
        if (answer.hasImage())
            taken(answer.image);
        else if (!answer.refusal.isEmpty())
            QZ_Notifier::showPlainAlert(answer.refusal);
    });
}
