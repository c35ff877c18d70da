#include "QZ_PortraitUpload.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray multipartBody(const QByteArray &jpeg)
{
    const QByteArray dashes = "--" + QZ_PortraitUpload::boundary();
    QByteArray body;
    const auto field = [&](const QByteArray &name, const QByteArray &value) {
        body += dashes + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    field("needThumbnail", "0");
    field("width", "0");
    body += dashes + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"temp.jpg\"\r\n"
                     "Content-Type: image/jpeg\r\n\r\n";
    body += jpeg + "\r\n" + dashes + "--\r\n";
    return body;
}

QZ_HttpJob::Request postOf(const QString &url, const QImage &portrait)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("upload");
    request.url = QUrl(url, QUrl::StrictMode);
    request.method = QZ_HttpJob::Method::Post;
    request.body = multipartBody(jpegOf(portrait));
    request.contentType = "multipart/form-data; boundary=" + QZ_PortraitUpload::boundary();
    return request;
}
} // namespace

QZ_PortraitUpload::QZ_PortraitUpload(const QString &url, const QImage &portrait, QObject *parent)
    : QZ_HttpJob(postOf(url, portrait), parent)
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
    const QJsonArray data = doc.object().value(QStringLiteral("data")).toArray();
    if (data.isEmpty())
        return {};
    const QJsonValue master = data.first().toObject().value(QStringLiteral("master"));
    return master.isString() ? master.toString() : QString();
}

QZ_HttpJob::Status QZ_PortraitUpload::prepareResult(const QByteArray &body)
{
    mMaster = masterOf(body);
    if (mMaster.isEmpty())
        return {StatusCode::MalformedReply, QStringLiteral("reply names no stored picture")};
    return {StatusCode::Success, {}};
}
