/*
 * Encodes a picture into a hand-built multipart body, posts it and takes the stored picture's name
 * from the reply. The request is built in full while the job is constructed, so the picture is
 * encoded there and then on the calling thread. The body and the content type header take their
 * boundary from the same function and must go on doing so. prepareResult tells the kinds of
 * failure apart and leaves the name itself to masterOf, which also works without a job.
 */
#include "QZ_PortraitUpload.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace {
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the picture is brought to RGB32 first; 90 is the quality on
    // Qt's scale of 0 to 100. PNG is written from the image as it is.
    if (qstrcmp(format, "JPEG") == 0)
        image.convertToFormat(QImage::Format_RGB32).save(&buffer, format, 90);
    else
        image.save(&buffer, format);
    return bytes;
}

QByteArray multipartBody(const QImage &picture, QZ_PortraitUpload::FileForm form)
{
    const bool jpeg = form == QZ_PortraitUpload::FileForm::Jpeg;
    // Two dashes and the boundary open each part, and the closing delimiter carries two more
    // dashes after it. The empty line after a part's headers separates them from its content.
    const QByteArray dashes = "--" + QZ_PortraitUpload::boundary();
    QByteArray body;
    const auto field = [&](const QByteArray &name, const QByteArray &value) {
        body += dashes + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    field("needThumbnail", "0");
    field("width", "0");
    // The file name is "temp.jpg" in both forms; only the declared type and the bytes differ.
    body += dashes + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"temp.jpg\"\r\nContent-Type: "
            + (jpeg ? QByteArray("image/jpeg") : QByteArray("JPG")) + "\r\n\r\n";
    body += encoded(picture, jpeg ? "JPEG" : "PNG") + "\r\n" + dashes + "--\r\n";
    return body;
}

QZ_HttpJob::Request postOf(const QString &url, const QImage &picture, QZ_PortraitUpload::FileForm form)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("upload");
    // Strict parsing makes a malformed address an invalid QUrl instead of having Qt correct it.
    request.url = QUrl(url, QUrl::StrictMode);
    request.method = QZ_HttpJob::Method::Post;
    request.body = multipartBody(picture, form);
    request.contentType = "multipart/form-data; boundary=" + QZ_PortraitUpload::boundary();
    request.timeoutMsecs = QZ_PortraitUpload::kTimeoutMsecs;
    return request;
}
} // namespace

QZ_PortraitUpload::QZ_PortraitUpload(const QString &url, const QImage &picture, FileForm form, QObject *parent)
    : QZ_HttpJob(postOf(url, picture, form), parent)
{
}

const QByteArray &QZ_PortraitUpload::boundary()
{
    static const QByteArray text = "qzPortraitBoundary7d91f3a2c4e6";
    return text;
}

QString QZ_PortraitUpload::masterOf(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject() || doc.object().value(QStringLiteral("code")) != QJsonValue(QStringLiteral("success")))
        return {};
    // toArray and toObject give empty containers for a value of another type, so a reply of the
    // wrong shape ends as an empty name without further type checks.
    const QJsonArray data = doc.object().value(QStringLiteral("data")).toArray();
    if (data.isEmpty())
        return {};
    const QJsonValue master = data.first().toObject().value(QStringLiteral("master"));
    return master.isString() ? master.toString() : QString();
}

QZ_HttpJob::Status QZ_PortraitUpload::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    const QJsonObject reply = document.object();
    // Checked ahead of masterOf, which gives an empty name for a refusal too: a refusal keeps its
    // "desc", and only a success without a name counts as malformed.
    if (reply.value(QStringLiteral("code")) != QJsonValue(QStringLiteral("success")))
        return {StatusCode::ServiceError, reply.value(QStringLiteral("desc")).toString()};
    mMaster = masterOf(body);
    if (mMaster.isEmpty())
        return {StatusCode::MalformedReply, QStringLiteral("reply names no stored picture")};
    return {StatusCode::Success, {}};
}

QImage QZ_PortraitUpload::squarePortrait(const QImage &picture, int side, qreal scale)
{
    // A side of 50 points at scale 3 gives 150 pixels.
    const int pixels = qRound(side * scale);
    QImage portrait(pixels, pixels, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and white is what shows through the transparent
    // parts of the picture.
    portrait.fill(Qt::white);
    {
        // The inner block ends the painter before the image is changed and returned.
        QPainter painter(&portrait);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(portrait.rect(), picture);
    }
    // Set only after painting: with the ratio already in place the painter would scale its
    // coordinates, and the 150 pixel rectangle would reach far beyond the image.
    portrait.setDevicePixelRatio(scale);
    return portrait;
}
