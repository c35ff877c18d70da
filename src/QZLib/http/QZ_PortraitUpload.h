#pragma once

#include "QZ_HttpJob.h"

#include <QImage>

// One picture posted to the picture upload service as a multipart form: "needThumbnail" 0,
// "width" 0 and the file part "file" named "temp.jpg". The service answers
// {"code": "success", "data": [{"master": <name>}, ...]}: a non-empty text "master" in the first
// element is a success; another code is the service's refusal with its "desc"; anything else is
// malformed. The sender decides what, if anything, the user is told.
class QZ_PortraitUpload : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr qint64 kTimeoutMsecs = 60 * 1000;

    // How the file part carries the picture: JPEG bytes typed "image/jpeg", or the form contact
    // photos have always been sent in (PNG bytes typed "JPG"), which the service may rely on.
    enum class FileForm { Jpeg, ContactPhotoPng };

    QZ_PortraitUpload(const QString &url, const QImage &picture, FileForm form = FileForm::Jpeg,
                      QObject *parent = nullptr);

    // The stored picture's name on the image server, once the job succeeded.
    QString master() const { return mMaster; }

    // The reply rule alone, for a body from anywhere: the name, or empty when the reply names none.
    static QString masterOf(const QByteArray &body);
    // The picture stretched over a white square of the side in points, at the screen's scale: the
    // portrait as it is shown and sent.
    static QImage squarePortrait(const QImage &picture, int side, qreal scale);
    // The boundary of every upload body: long and random enough never to meet a picture's bytes.
    static const QByteArray &boundary();

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QString mMaster;
};
