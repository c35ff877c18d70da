/*
 * Builds the body and the request of a form post; sending it is left to the caller.
 */
#include "QZ_AccountForm.h"

#include "QZ_HttpEngine.h"

#include <QUrl>

QByteArray QZ_AccountForm::encode(const Fields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // Each field adds at least "=", so body is empty only before the first one: a=1 and b="x
        // y" give "a=1&b=x%20y".
        if (!body.isEmpty())
            body.append('&');
        body.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    return body;
}

QZ_HttpJob::Request QZ_AccountForm::plainPost(const QString &path, const Fields &fields, bool carriesSecret)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("account");
    // StrictMode leaves a malformed address invalid instead of repairing it.
    request.url = QUrl(QZ_HttpEngine::getHttpHostUrl() + path, QUrl::StrictMode);
    request.method = QZ_HttpJob::Method::Post;
    request.body = encode(fields);
    request.contentType = "application/x-www-form-urlencoded; charset=utf-8";
    request.carriesSecret = carriesSecret;
    return request;
}
