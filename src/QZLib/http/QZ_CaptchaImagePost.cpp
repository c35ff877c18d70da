#include "QZ_CaptchaImagePost.h"

#include "QZ_AccountForm.h"

#include <QBuffer>
#include <QImageReader>

namespace {
QZ_HttpJob::Request imagePost(const QString &phone)
{
    QZ_HttpJob::Request request =
        QZ_AccountForm::plainPost(QStringLiteral("/registration_img"), {{QStringLiteral("loginName"), phone}}, false);
    request.maxReplyBytes = QZ_CaptchaImagePost::kMaxReplyBytes;
    return request;
}
} // namespace

QZ_CaptchaImagePost::QZ_CaptchaImagePost(const QString &phone, QObject *parent) : QZ_HttpJob(imagePost(phone), parent)
{
}

QZ_HttpJob::Status QZ_CaptchaImagePost::prepareResult(const QByteArray &body)
{
    QByteArray bytes = body;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kMaxAllocationMiB);
    const QImage image = reader.read();
    if (image.isNull())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not an image: %1").arg(reader.errorString())};
    mImage = image;
    return {StatusCode::Success, {}};
}
