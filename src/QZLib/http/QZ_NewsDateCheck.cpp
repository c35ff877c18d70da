/*
 * Fetches the date of the newest article with a plain GET and checks that it is an integer. The
 * address is put together from the deployment settings at construction, and prepareResult() stores
 * the date in the form it was sent in, number or text.
 */
#include "QZ_NewsDateCheck.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_JsonNumber.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QZ_HttpJob::Request queryOf(const QString &base)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("news");
    // The base already ends in a slash, so the name is appended directly. An empty base leaves the
    // URL empty, and the job ends with Refused.
    request.url = QUrl(base.isEmpty() ? QString() : base + QStringLiteral("lastArticleDate"));
    return request;
}
} // namespace

QString QZ_NewsDateCheck::serviceBaseUrl()
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    const QString role = QStringLiteral("N1");
    return deployment.url(role, deployment.httpScheme(role), 0, QStringLiteral("/news/api/"));
}

QZ_NewsDateCheck::QZ_NewsDateCheck(QObject *parent) : QZ_HttpJob(queryOf(serviceBaseUrl()), parent) {}

QZ_HttpJob::Status QZ_NewsDateCheck::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    // A missing "data", or one that is not an object, reads as an empty object here, so it ends
    // like a missing "lastDate": Success with a null date.
    const QJsonValue value = document.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("lastDate"));
    if (value.isUndefined() || value.isNull())
        return {StatusCode::Success, {}};
    // A date no 64-bit integer holds is no date; a text date is kept as sent.
    const QVariant date = value.toVariant();
    const std::optional<qint64> number = QZ_JsonNumber::integerOf(date);
    if (!number)
        return {StatusCode::MalformedReply, QStringLiteral("\"lastDate\" is not an integer")};
    // Once the check has passed, 5000000000 is stored as a 64-bit number and "5000000000" as the
    // string.
    mLastDate = value.isString() ? date : QVariant(*number);
    return {StatusCode::Success, {}};
}
