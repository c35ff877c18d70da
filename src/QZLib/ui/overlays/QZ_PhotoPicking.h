#pragma once

#include <QImage>
#include <QObject>
#include <functional>

// Asking the guardian for a picture: the sheet "拍照" / "从相册中选择", the permission check of the
// origin chosen, then the photo layer. A refusal is shown as an alert; a cancel does nothing.
namespace QZ_PhotoPicking {
// Shows the sheet; a choice runs chosen with 0 (camera) or 1 (album), while context lives.
void showSourceSheet(QObject *context, std::function<void(int index)> chosen);
// Origin 0 camera, 1 album (the camera where no album is available); taken runs with the
// picture, while context lives.
void takePicture(int index, QObject *context, std::function<void(const QImage &picture)> taken);
} // namespace QZ_PhotoPicking
