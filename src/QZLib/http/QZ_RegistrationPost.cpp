#include "QZ_RegistrationPost.h"

#include "QZ_HttpEngine.h"
#include "QZ_TransferTimeout.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

QZ_RegistrationPost::QZ_RegistrationPost(const QString &loginName, const QString &password, const QString &email,
                                         const QString &source, QObject *parent)
    : QObject(parent),
      mFields{{QStringLiteral("loginName"), loginName},
              {QStringLiteral("password"), password},
              {QStringLiteral("confirmPassword"), password},
              {QStringLiteral("email"), email},
              {QStringLiteral("source"), source}},
      mNetwork(new QNetworkAccessManager(this))
{
}

QZ_RegistrationPost::~QZ_RegistrationPost()
{
    cancel();
}

void QZ_RegistrationPost::start()
{
    const QUrl url(QZ_HttpEngine::getHttpHostUrl() + QStringLiteral("/registration"), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        qWarning("registration not sent: no usable account-service address");
        QTimer::singleShot(0, this, [this] { emit finished(false, {}); });
        return;
    }
    QByteArray body;
    for (const auto &[name, value] : mFields) {
        if (!body.isEmpty())
            body.append('&');
        body.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    mReply = mNetwork->post(request, body);
    QZ_TransferTimeout::watch(mReply, kTimeoutMsecs);
    connect(mReply, &QNetworkReply::finished, this, &QZ_RegistrationPost::onFinished);
}

void QZ_RegistrationPost::cancel()
{
    if (!mReply)
        return;
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void QZ_RegistrationPost::onFinished()
{
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError;
    emit finished(ok, ok ? reply->readAll() : QByteArray());
}
