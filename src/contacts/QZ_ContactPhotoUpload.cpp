/*
 * Builds one multipart POST from a picture and reads the photo's server name out of the JSON
 * answer. The constructor does all the request work up front: the picture is encoded as PNG in
 * memory, wrapped by formBody and handed to the base job as a finished request. prepareResult
 * later turns the reply into a status and, on success, fills what masterName returns.
 */
#include "QZ_ContactPhotoUpload.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {
QByteArray pngOf(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

QZ_HttpJob::Request postOf(const QUrl &url, const QImage &picture)
{
    // The same boundary must stand in the body and in the content type, or the parts cannot be
    // split; a fresh UUID makes a clash with the PNG bytes practically impossible.
    const QByteArray boundary = "qz-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("upload");
    request.url = url;
    request.method = QZ_HttpJob::Method::Post;
    request.body = QZ_ContactPhotoUpload::formBody(pngOf(picture), boundary);
    request.contentType = "multipart/form-data; boundary=" + boundary;
    request.timeoutMsecs = QZ_ContactPhotoUpload::kTimeoutMsecs;
    return request;
}

void appendField(QByteArray &body, const QByteArray &boundary, const QByteArray &name, const QByteArray &value)
{
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}
} // namespace

QZ_ContactPhotoUpload::QZ_ContactPhotoUpload(const QUrl &url, const QImage &picture, QObject *parent)
    : QZ_HttpJob(postOf(url, picture), parent)
{
}

QByteArray QZ_ContactPhotoUpload::formBody(const QByteArray &png, const QByteArray &boundary)
{
    QByteArray body;
    appendField(body, boundary, "needThumbnail", "0");
    appendField(body, boundary, "width", "0");
    body += "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"temp.jpg\"\r\nContent-Type: JPG\r\n\r\n";
    body += png;
    // The line break before the closing boundary belongs to the delimiter, not to the picture.
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

QZ_HttpJob::Status QZ_ContactPhotoUpload::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    const QJsonObject reply = document.object();
    // A missing or non-text "code" reads as an empty string and so counts as a service error.
    if (reply.value(QStringLiteral("code")).toString() != QLatin1String("success"))
        return {StatusCode::ServiceError, reply.value(QStringLiteral("desc")).toString()};
    const QJsonArray data = reply.value(QStringLiteral("data")).toArray();
    if (!data.isEmpty())
        mMasterName = data.first().toObject().value(QStringLiteral("master")).toString();
    return {StatusCode::Success, {}};
}
