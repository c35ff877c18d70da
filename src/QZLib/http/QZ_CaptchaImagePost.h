#pragma once

#include "QZ_HttpJob.h"

#include <QImage>

// The account service's image code for a phone number ("/registration_img", the one plain field
// loginName): the reply must be a picture. Its bytes and the memory its decoding may take are
// capped, so a hostile reply cannot exhaust the phone.
class QZ_CaptchaImagePost : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr qint64 kMaxReplyBytes = 256 * 1024;
    static constexpr int kMaxSide = 1024;

    explicit QZ_CaptchaImagePost(const QString &phone, QObject *parent = nullptr);

    // The picture once the job succeeded.
    QImage image() const { return mImage; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QImage mImage;
};
