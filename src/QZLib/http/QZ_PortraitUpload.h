#pragma once

#include "QZ_HttpJob.h"

#include <QImage>

// One portrait posted to the picture upload service as a multipart form: "needThumbnail" 0,
// "width" 0 and the file part "file" holding the picture as JPEG bytes ("temp.jpg", "image/jpeg").
// The service answers {"code": "success", "data": [{"master": <path>}, ...]}; only a non-empty
// text "master" in the first element is a success, any other answer is malformed. The sender
// decides what, if anything, the user is told.
class QZ_PortraitUpload : public QZ_HttpJob {
    Q_OBJECT
public:
    QZ_PortraitUpload(const QString &url, const QImage &portrait, QObject *parent = nullptr);

    // The server path of the stored portrait, once the job succeeded.
    QString master() const { return mMaster; }

    // The reply rule alone, for a body from anywhere: the path, or empty when the reply is refused.
    static QString masterOf(const QByteArray &body);
    // The boundary of every upload body: long and random enough never to meet a picture's bytes.
    static const QByteArray &boundary();

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QString mMaster;
};
