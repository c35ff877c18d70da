/*
 * Turns a picture from the camera or album into a chat message. The picked index leads from the
 * source sheet to takeOnePicture, and the resulting image to sendPhoto, which redraws it as a
 * small PNG, stores it and only then passes its name to the voice exchange.
 */
#include "QZ_ChatPhotoSender.h"

#include "QZ_GlobalData.h"
#include "QZ_KeptFile.h"
#include "QZ_PhotoPicking.h"
#include "QZ_SocketObject.h"
#include "QZ_VoiceManagerment.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

QZ_ChatPhotoSender::QZ_ChatPhotoSender(const QString &imei, QWidget *screen) : QObject(screen), mImei(imei), mScreen(screen) {}

void QZ_ChatPhotoSender::sendPicAction()
{
    QZ_PhotoPicking::showSourceSheet(mScreen, [this](int index) { takeOnePicture(index); });
}

void QZ_ChatPhotoSender::takeOnePicture(int index)
{
    QZ_PhotoPicking::takePicture(index, mScreen, [this](const QImage &picture) { sendPhoto(picture); });
}

void QZ_ChatPhotoSender::sendPhoto(const QImage &image)
{
    // 90 x 90 points at the screen's scale, transparent where the picture leaves room.
    const qreal scale = mScreen->devicePixelRatioF();
    // A scale of 1.5 gives 90 * 1.5 = 135 pixels a side.
    const int side = qRound(kPhotoSide * scale);
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn.rect(), image);
    // The painter must let go of the image before it is encoded below.
    painter.end();
    // A name of our own: the picked file's name and folder are never used.
    const QString fileName = QZ_SocketObject::getCurrentDate() + QStringLiteral(".png");
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraPhotoPath();
    if (!QDir().mkpath(folder))
        return;
    QByteArray png;
    QBuffer buffer(&png);
    // The steps run in this order and stop at the first failure, so no message is sent for a
    // picture that was not stored.
    if (!buffer.open(QIODevice::WriteOnly) || !drawn.save(&buffer, "PNG") || !QZ_KeptFile::write(folder + fileName, png))
        return;
    QZ_VoiceManagerment::shareInstance()->sendImage(mImei, fileName, QZ_SocketObject::getCurrentDate());
}
