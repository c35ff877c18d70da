/*
 * Posts the launch picture query and reads the answer. postOf() builds the whole request before
 * the base job exists, start() sends it, and prepareResult() fills the result fields from the
 * reply. These keep their empty defaults unless the reply is a success with a "data" record.
 */
#include "QZ_LaunchSplashPost.h"

#include "QZ_AccountForm.h"
#include "QZ_HttpEngine.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QZ_HttpJob::Request postOf(const QString &imageRatio)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("tms");
    const QString base = QZ_HttpEngine::getHttpTmsUrl();
    // Without a TMS address the URL stays empty instead of becoming a bare "/splash", and the base
    // job then ends with Refused.
    request.url = QUrl(base.isEmpty() ? QString() : base + QStringLiteral("/splash"), QUrl::StrictMode);
    request.method = QZ_HttpJob::Method::Post;
    request.body = QZ_AccountForm::encode({{QStringLiteral("mobileType"), QStringLiteral("IOS")},
                                           {QStringLiteral("imageRatio"), imageRatio}});
    request.contentType = "application/x-www-form-urlencoded; charset=utf-8";
    return request;
}

// A text value, or "" for anything else.
QString textOf(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    return value.isString() ? value.toString() : QString();
}
} // namespace

QZ_LaunchSplashPost::QZ_LaunchSplashPost(const QString &imageRatio, QObject *parent)
    : QZ_HttpJob(postOf(imageRatio), parent)
{
}

QZ_HttpJob::Status QZ_LaunchSplashPost::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    const QJsonObject reply = document.object();
    const QJsonValue ret = reply.value(QStringLiteral("ret"));
    // toInt() gives 0 for a number that is not a whole int, so a "ret" of 1.5 would pass for
    // success; comparing 1.5 with 0.0 catches it.
    if (!ret.isDouble() || ret.toDouble() != double(ret.toInt()))
        return {StatusCode::MalformedReply, QStringLiteral("reply has no integer \"ret\"")};
    if (ret.toInt() != 0)
        return {StatusCode::ServiceError, QStringLiteral("ret %1").arg(ret.toInt())};
    const QJsonValue data = reply.value(QStringLiteral("data"));
    // A missing or null "data" still ends in Success, so a caller has to ask hasSplash() as well
    // as the status.
    if (data.isObject()) {
        mHasSplash = true;
        mAppVersion = textOf(data.toObject(), QStringLiteral("appVersion"));
        mFileUrl = textOf(data.toObject(), QStringLiteral("fileUrl"));
    }
    return {StatusCode::Success, {}};
}
