/*
 * Gets a picture either from a file dialog or from the camera and hands it to the caller's
 * completion as an Answer, with the camera's refusal text passed on where there is one.
 */
#include "QZ_DesktopPhotoSource.h"

#include "QZ_KeyWindow.h"

#include <QFileDialog>
#include <QStandardPaths>

bool QZ_DesktopPhotoSource::isAvailable(Origin origin) const
{
    return origin == Origin::Album || mCamera.hasCamera();
}

void QZ_DesktopPhotoSource::pickImage(Origin origin, QObject *context, Completion completion)
{
    if (origin == Origin::Album) {
        pickFromAlbum(context, std::move(completion));
        return;
    }
    mCamera.captureStill(context, [completion](const QImage &image, const QString &refusal) {
        completion(Answer{image, refusal});
    });
}

void QZ_DesktopPhotoSource::pickFromAlbum(QObject *context, Completion completion)
{
    // Not modal: the event loop keeps running while the user looks for a picture.
    auto *dialog = new QFileDialog(QZ_KeyWindow::window(), QString(),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Both connections hang on context: if it is destroyed while the dialog is open, the
    // completion is not called. Cancelling answers with an empty Answer, so the caller still hears
    // of the end.
    QObject::connect(dialog, &QFileDialog::fileSelected, context, [completion](const QString &path) {
        completion(readImageFile(path));
    });
    QObject::connect(dialog, &QFileDialog::rejected, context, [completion] { completion({}); });
    dialog->open();
}
