#pragma once

#include "QZ_HttpJob.h"

#include <QImage>

// One head photo posted to the image service as a multipart form: "needThumbnail" and "width"
// "0", and the picture as the file part "file" named "temp.jpg" of type "JPG" holding PNG bytes,
// the form the service has always been sent. Its answer {"code", "desc", "data" [{"master"}]}:
// "success" gives the photo's name on the image server (empty when the answer names none); any
// other code is a service error with the answer's "desc"; a body that is not JSON is malformed.
class QZ_ContactPhotoUpload : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr qint64 kTimeoutMsecs = 60 * 1000;

    QZ_ContactPhotoUpload(const QUrl &url, const QImage &picture, QObject *parent = nullptr);

    // The multipart body and its boundary, as sent.
    static QByteArray formBody(const QByteArray &png, const QByteArray &boundary);
    QString masterName() const { return mMasterName; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QString mMasterName;
};
