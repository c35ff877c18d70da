/*
 * Posts a JSON object through QZ_HttpJob and sorts the reply into malformed, refused or successful
 * by its "errno".
 */
#include "QZ_PartnerBindPost.h"

#include "QZ_JsonNumber.h"

#include <QJsonDocument>

namespace {
QZ_HttpJob::Request postOf(const QUrl &url, const QJsonObject &body)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("partner");
    request.url = url;
    request.method = QZ_HttpJob::Method::Post;
    // The compact form has no line breaks or indentation between the fields.
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.contentType = "application/json; encoding=utf-8";
    // The body holds the guardian's and the watch's numbers.
    request.carriesSecret = true;
    return request;
}
} // namespace

QZ_PartnerBindPost::QZ_PartnerBindPost(const QUrl &url, const QJsonObject &body, QObject *parent)
    : QZ_HttpJob(postOf(url, body), parent)
{
}

QZ_HttpJob::Status QZ_PartnerBindPost::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    const QJsonValue errnoValue = document.object().value(QStringLiteral("errno"));
    // No value from the conversion means a malformed reply, so this is tested before the number is
    // dereferenced. An errno of 5 then ends as ServiceError with the text "errno 5", which keeps a
    // refusal apart from a reply that can't be read.
    const std::optional<qint64> errorNumber = QZ_JsonNumber::toInt64(errnoValue.toVariant());
    if (!errorNumber)
        return {StatusCode::MalformedReply, QStringLiteral("reply has no integer \"errno\"")};
    if (*errorNumber != 0)
        return {StatusCode::ServiceError, QStringLiteral("errno %1").arg(*errorNumber)};
    return {StatusCode::Success, {}};
}
