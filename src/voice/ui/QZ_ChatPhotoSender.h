#pragma once

#include <QObject>
#include <QString>

class QImage;
class QWidget;

// A picture for the chat: taken with the camera or chosen from the album, drawn into 90 x 90
// points, stored under a name of our own and handed to the voice exchange for the watch.
class QZ_ChatPhotoSender : public QObject {
    Q_OBJECT
public:
    static constexpr int kPhotoSide = 90;

    QZ_ChatPhotoSender(const QString &imei, QWidget *screen);

    // The sheet that asks for the picture's source.
    void sendPicAction();
    void takeOnePicture(int index); // 0 camera, 1 album

private:
    void sendPhoto(const QImage &image);

    QString mImei;
    QWidget *mScreen;
};
