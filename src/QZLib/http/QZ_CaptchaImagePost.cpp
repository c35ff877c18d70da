/*
 * Posts a phone number as a plain form and accepts the answer only if it decodes as a PNG or JPEG
 * within the side limit; otherwise the job ends as a malformed reply and image() stays null.
 */
#include "QZ_CaptchaImagePost.h"

#include "QZ_AccountForm.h"

#include "QZ_BoundedImageDecoder.h"

namespace {
QZ_HttpJob::Request imagePost(const QString &phone)
{
    QZ_HttpJob::Request request =
        QZ_AccountForm::plainPost(QStringLiteral("/registration_img"), {{QStringLiteral("loginName"), phone}}, false);
    // QZ_HttpJob compares this with the announced length and the bytes received, so an oversized
    // reply is dropped before decoding.
    request.maxReplyBytes = QZ_CaptchaImagePost::kMaxReplyBytes;
    return request;
}
} // namespace

QZ_CaptchaImagePost::QZ_CaptchaImagePost(const QString &phone, QObject *parent) : QZ_HttpJob(imagePost(phone), parent)
{
}

QZ_HttpJob::Status QZ_CaptchaImagePost::prepareResult(const QByteArray &body)
{
    using Format = QZ_BoundedImageDecoder::Format;
    QString why;
    const QImage image =
        QZ_BoundedImageDecoder(QStringLiteral("image code"), {Format::Png, Format::Jpeg}, kMaxSide).decode(body, &why);
    if (image.isNull())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not an image: %1").arg(why)};
    mImage = image;
    return {StatusCode::Success, {}};
}
