#include "QZ_RegistrationPost.h"

#include "QZ_HttpEngine.h"

#include <QJsonDocument>
#include <QUrl>

namespace {
QZ_HttpJob::Request postOf(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body.append('&');
        body.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("account");
    request.url = QUrl(QZ_HttpEngine::getHttpHostUrl() + QStringLiteral("/registration"), QUrl::StrictMode);
    request.method = QZ_HttpJob::Method::Post;
    request.body = body;
    request.contentType = "application/x-www-form-urlencoded; charset=utf-8";
    request.carriesSecret = true;
    return request;
}
} // namespace

QZ_RegistrationPost::QZ_RegistrationPost(const QString &loginName, const QString &password, const QString &email,
                                         const QString &source, QObject *parent)
    : QZ_RegistrationPost({{QStringLiteral("loginName"), loginName},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("confirmPassword"), password},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("source"), source}},
                          parent)
{
}

QZ_RegistrationPost::QZ_RegistrationPost(QList<QPair<QString, QString>> fields, QObject *parent)
    : QZ_HttpJob(postOf(fields), parent), mFields(std::move(fields))
{
}

QZ_HttpJob::Status QZ_RegistrationPost::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    mReply = document.object();
    return {StatusCode::Success, {}};
}
