#include "QZ_AccountRequest.h"

#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Reachability.h"
#include "QZ_TransferTimeout.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <optional>

namespace {
constexpr qint64 kTimeoutMsecs = 60 * 1000;
constexpr int kRetKeyExpired = -107;

// Every byte outside the unreserved set is escaped, so '+', '&' and '=' in a JSON text arrive as sent.
void appendField(QByteArray &body, const QString &name, const QString &value)
{
    if (!body.isEmpty())
        body += '&';
    body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
}

// "ret" as the server sends it: a whole number, or a text holding one.
std::optional<int> integerRet(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == double(int(d)))
            return int(d);
        return std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        const int v = value.toString().trimmed().toInt(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}
} // namespace

QZ_AccountRequest::QZ_AccountRequest(QZ_AccountOperation operation, QObject *parent)
    : QObject(parent), mOperation(std::move(operation)), mNetwork(new QNetworkAccessManager(this))
{
}

QZ_AccountRequest::~QZ_AccountRequest()
{
    abandon();
}

void QZ_AccountRequest::start()
{
    if (mStarted)
        return;
    mStarted = true;

    if (!QZ_Reachability::shared()->isReachable()) {
        if (mFeedback & UnreachableAlert)
            QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        finishLater(Error::NetworkUnreachable, QStringLiteral("no internet connection"));
        return;
    }
    const QUrl url(mOperation.url, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (mOperation.url.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning("account request opt %d not sent: no usable service address \"%s\"", mOperation.opt,
                 qPrintable(mOperation.url));
        finishLater(Error::NoEndpoint, QStringLiteral("no service address for opt %1").arg(mOperation.opt));
        return;
    }

    if (mFeedback & BusyIndicator)
        mBusyId = QZ_Notifier::instance().showBusy(QString(), 0);

    // Written once: the check value covers exactly the text that is posted.
    mInfoText = QZ_HttpEngine::jsonText(mOperation.info);
    const QVariantMap auth = QZ_HttpEngine::createAuthDicWithRequestInfoText(mInfoText);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    const qint64 timeout =
        mOperation.usesClientDefaultTimeout ? qint64(QNetworkRequest::DefaultTransferTimeoutConstant) : kTimeoutMsecs;

    mReply = mNetwork->post(request, formBody(auth));
    QZ_TransferTimeout::watch(mReply, timeout);
    connect(mReply, &QNetworkReply::finished, this, &QZ_AccountRequest::onReplyFinished);
}

QByteArray QZ_AccountRequest::formBody(const QVariantMap &auth) const
{
    QByteArray body;
    for (const auto &[name, value] : mOperation.plainFields)
        appendField(body, name, value);
    appendField(body, QStringLiteral("opt"), QString::number(mOperation.opt));
    appendField(body, QStringLiteral("auth"), QString::fromUtf8(QZ_HttpEngine::jsonText(auth)));
    appendField(body, QStringLiteral("info"), QString::fromUtf8(mInfoText));
    return body;
}

void QZ_AccountRequest::abandon()
{
    if (mReply) {
        QNetworkReply *reply = mReply;
        mReply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    hideBusy();
}

void QZ_AccountRequest::onReplyFinished()
{
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    hideBusy();

    const QNetworkReply::NetworkError netError = reply->error();
    if (netError == QNetworkReply::OperationCanceledError || netError == QNetworkReply::TimeoutError) {
        // Only the transfer time-out cancels a reply that was not abandoned.
        if (mFeedback & FailureToast)
            QZ_Notifier::instance().showToast(QZ_Localizable::text("网络请求失败"));
        finish(Error::TimedOut, reply->errorString());
        return;
    }
    if (netError != QNetworkReply::NoError) {
        if (mFeedback & FailureToast)
            QZ_Notifier::instance().showToast(QZ_Localizable::text("网络请求失败"));
        finish(Error::TransportFailed, reply->errorString());
        return;
    }
    applyReplyRule(reply->readAll());
}

void QZ_AccountRequest::applyReplyRule(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    const std::optional<int> ret = doc.isObject() ? integerRet(doc.object().value(QStringLiteral("ret")))
                                                  : std::nullopt;
    if (!ret) {
        // A reply without a usable "ret" is no answer at all, never a success.
        if (mFeedback & FailureToast)
            QZ_Notifier::instance().showToast(QZ_Localizable::text("网络请求失败"));
        finish(Error::InvalidReply, doc.isObject() ? QStringLiteral("reply has no integer \"ret\"")
                                                   : QStringLiteral("reply is not a JSON object"));
        return;
    }
    mReplyObject = doc.object();
    mRet = *ret;

    if (mRet == 0) {
        finish(Error::NoError, QString());
        return;
    }
    if (mRet == kRetKeyExpired) {
        const QJsonValue key = mReplyObject.value(QStringLiteral("key"));
        if (key.isString() && !key.toString().isEmpty()) {
            QZ_GlobalData::shareQZData()->setMHttpVerifyKey(key.toString());
            mKeyRenewed = true;
            if (mFeedback & KeyRenewedAlert)
                QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络请求失败,请重试"));
        }
        finish(Error::VerifyKeyExpired, QStringLiteral("verify key expired"));
        return;
    }
    const QString msg = message();
    if (mFeedback & RefusalAlert)
        QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("网络请求失败") : msg);
    finish(Error::Refused, msg.isEmpty() ? QStringLiteral("ret %1").arg(mRet) : msg);
}

QString QZ_AccountRequest::message() const
{
    const QJsonValue msg = mReplyObject.value(QStringLiteral("msg"));
    return msg.isString() ? msg.toString() : QString();
}

QString QZ_AccountRequest::successText() const
{
    const QString msg = message();
    return msg.isEmpty() ? QZ_Localizable::text("网络请求成功") : msg;
}

QVariant QZ_AccountRequest::data() const
{
    return mReplyObject.value(QStringLiteral("data")).toVariant();
}

void QZ_AccountRequest::finish(Error error, const QString &reason)
{
    mFinished = true;
    mError = error;
    mErrorString = reason;
    emit finished(this);
}

void QZ_AccountRequest::finishLater(Error error, const QString &reason)
{
    // Queued, so a caller that connects after start() still hears the outcome.
    QMetaObject::invokeMethod(this, [this, error, reason] { finish(error, reason); }, Qt::QueuedConnection);
}

void QZ_AccountRequest::hideBusy()
{
    if (mBusyId != 0) {
        QZ_Notifier::instance().hideBusy(mBusyId);
        mBusyId = 0;
    }
}
