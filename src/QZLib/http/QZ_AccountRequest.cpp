/*
 * Builds the form of one account operation, hands it to the QZ_HttpJob base as a finished request,
 * and turns the JSON answer into a status, a stored key and messages to the user. The base drives
 * the order: sending() runs just before the transfer starts, prepareResult() judges a body that
 * arrived, and finishing() runs once the status is set but before finished is emitted. The "ret"
 * and reply object that prepareResult() keeps are what finishing() and the accessors read
 * afterwards.
 */
#include "QZ_AccountRequest.h"

#include "QZ_AccountForm.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_JsonNumber.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <optional>

namespace {
QByteArray formBody(const QZ_AccountOperation &operation, const QByteArray &infoText)
{
    if (operation.plainForm)
        return QZ_AccountForm::encode(operation.plainFields);
    // The check value inside "auth" is computed over infoText, and the same bytes are posted below
    // as "info"; writing the record a second time here could make the two differ.
    const QVariantMap auth = QZ_HttpEngine::createAuthDicWithRequestInfoText(infoText);
    QZ_AccountForm::Fields fields = operation.plainFields;
    fields.append({QStringLiteral("opt"), QString::number(operation.opt)});
    fields.append({QStringLiteral("auth"), QString::fromUtf8(QZ_HttpEngine::jsonText(auth))});
    fields.append({QStringLiteral("info"), QString::fromUtf8(infoText)});
    return QZ_AccountForm::encode(fields);
}

QZ_HttpJob::Request postOf(const QZ_AccountOperation &operation, const QByteArray &infoText)
{
    QZ_HttpJob::Request request;
    request.role = operation.role();
    // Strict parsing leaves a malformed address invalid instead of repairing it, so start() ends
    // the job as Refused, as it does for an empty one.
    request.url = QUrl(operation.url, QUrl::StrictMode);
    request.method = QZ_HttpJob::Method::Post;
    request.body = formBody(operation, infoText);
    request.contentType = "application/x-www-form-urlencoded; charset=utf-8";
    request.carriesSecret = operation.carriesSecret();
    request.timeoutMsecs = operation.usesClientDefaultTimeout
                               ? qint64(QNetworkRequest::DefaultTransferTimeoutConstant)
                               : QZ_HttpJob::kDefaultTimeoutMsecs;
    return request;
}

// "ret" as the server sends it: a whole number, or a text holding one.
std::optional<int> integerRet(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        const std::optional<int> whole = QZ_JsonNumber::toInt(d);
        // The comparison rejects fractions: 2.5 can equal no int, so it yields no value rather
        // than a rounded 2, while 0.0 passes as 0. In the text branch " -107 " is trimmed and
        // accepted, but "1.5" fails.
        if (whole && double(*whole) == d)
            return whole;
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
    // Written once: the check value covers exactly the text that is posted.
    : QZ_AccountRequest(operation, QZ_HttpEngine::jsonText(operation.info), parent)
{
}

// The base is initialised before the members, so postOf() has read both arguments by the time they
// are moved from.
QZ_AccountRequest::QZ_AccountRequest(QZ_AccountOperation operation, QByteArray infoText, QObject *parent)
    : QZ_HttpJob(postOf(operation, infoText), parent), mOperation(std::move(operation)), mInfoText(std::move(infoText))
{
}

QZ_AccountRequest::~QZ_AccountRequest()
{
    // The base destructor also calls abandon(), but by then virtual dispatch no longer reaches
    // this class's override, so the indicator has to be hidden here.
    hideBusy();
}

void QZ_AccountRequest::abandon()
{
    QZ_HttpJob::abandon();
    hideBusy();
}

void QZ_AccountRequest::sending()
{
    // Set whatever the feedback flags are: finishing() uses it to tell a job stopped before
    // sending from a transfer that failed on the way.
    mSent = true;
    if (mFeedback & BusyIndicator)
        mBusyId = QZ_Notifier::instance().showBusy(QString(), 0);
}

QZ_HttpJob::Status QZ_AccountRequest::prepareResult(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const std::optional<int> ret = doc.isObject() ? integerRet(doc.object().value(QStringLiteral("ret")))
                                                  : std::nullopt;
    // A reply without a usable "ret" is no answer at all, never a success.
    if (!ret) {
        return {StatusCode::MalformedReply, doc.isObject() ? QStringLiteral("reply has no integer \"ret\"")
                                                           : QStringLiteral("reply is not a JSON object")};
    }
    // Must be stored before message() is called below, which reads "msg" from it.
    mReplyObject = doc.object();
    mRet = *ret;
    if (mRet == 0)
        return {StatusCode::Success, {}};
    // The new key goes into the shared data, where the next auth block picks it up. With a
    // missing, empty or non-text "key" the old one stays, mKeyRenewed remains false and no retry
    // alert appears, though the status is the same service error.
    if (mRet == kRetKeyExpired) {
        const QJsonValue key = mReplyObject.value(QStringLiteral("key"));
        if (key.isString() && !key.toString().isEmpty()) {
            QZ_GlobalData::shareQZData()->setMHttpVerifyKey(key.toString());
            mKeyRenewed = true;
        }
        return {StatusCode::ServiceError, QStringLiteral("verify key expired")};
    }
    const QString msg = message();
    // For example, a "ret" of 5 without "msg" gives the status text "ret 5".
    return {StatusCode::ServiceError, msg.isEmpty() ? QStringLiteral("ret %1").arg(mRet) : msg};
}

void QZ_AccountRequest::finishing()
{
    hideBusy();
    switch (status().code) {
    case StatusCode::Success:
    case StatusCode::Pending:
    case StatusCode::Refused:
        break;
    case StatusCode::ServiceError:
        // An expired key is kept apart from other refusals: its "msg" is not shown even when
        // RefusalAlert is on.
        if (mRet == kRetKeyExpired) {
            if (mKeyRenewed && (mFeedback & KeyRenewedAlert))
                QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络请求失败,请重试"));
        } else if (mFeedback & RefusalAlert) {
            const QString msg = message();
            QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("网络请求失败") : msg);
        }
        break;
    case StatusCode::NetworkError:
        // With no connection, start() reports NetworkError without reaching sending(); that case
        // gets the alert, while an error after sending falls through to the toast.
        if (!mSent) {
            if (mFeedback & UnreachableAlert)
                QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
            break;
        }
        [[fallthrough]];
    case StatusCode::TlsError:
    case StatusCode::Timeout:
    case StatusCode::HttpError:
    case StatusCode::MalformedReply:
        if (mFeedback & FailureToast)
            QZ_Notifier::instance().showToast(QZ_Localizable::text("网络请求失败"));
        break;
    }
}

QString QZ_AccountRequest::message() const
{
    // The service writes Chinese; the words the strings table knows show in the phone's language.
    const QJsonValue msg = mReplyObject.value(QStringLiteral("msg"));
    return msg.isString() ? QZ_Localizable::text(msg.toString()) : QString();
}

QString QZ_AccountRequest::successText() const
{
    const QString msg = message();
    return msg.isEmpty() ? QZ_Localizable::text("网络请求成功") : msg;
}

QVariant QZ_AccountRequest::data() const
{
    // Without a "data" member this is an invalid QVariant.
    return mReplyObject.value(QStringLiteral("data")).toVariant();
}

void QZ_AccountRequest::hideBusy()
{
    // Zero means no indicator is showing. Resetting the id makes repeated calls harmless, as
    // finishing(), abandon() and the destructor may all come here for one request.
    if (mBusyId != 0) {
        QZ_Notifier::instance().hideBusy(mBusyId);
        mBusyId = 0;
    }
}
