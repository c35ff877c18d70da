/*
 * Builds the form post for one operation, judges the reply's envelope and tells the user how the
 * request ended. The constructor turns the info record into bytes once and hands the finished
 * request to QZ_HttpJob. When a body arrives, prepareResult applies envelopeStatus and, on success
 * only, lets readResult take the typed result. finishing then picks an alert, a toast or nothing
 * from the final status and the feedback mode.
 */
#include "QZ_RX27Request.h"

#include "QZ_AccountForm.h"
#include "QZ_HttpEngine.h"
#include "QZ_JsonNumber.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SystemConfig.h"

#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace {
QZ_HttpJob::Request postOf(QZ_RX27Operation operation, const QByteArray &infoText)
{
    // The auth block is made from the same bytes that are posted as "info" below; writing the
    // record to JSON again for either use could make the two differ.
    const QVariantMap auth = QZ_HttpEngine::createAuthDicForHttpsRequestText(infoText);
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("second family");
    request.url = QUrl(QZ_SystemConfig::shareSystemConfig()->getRX27HttpsHostUrl(), QUrl::StrictMode);
    request.method = QZ_HttpJob::Method::Post;
    request.body = QZ_AccountForm::encode({{QStringLiteral("opt"), QString::number(int(operation))},
                                           {QStringLiteral("auth"), QString::fromUtf8(QZ_HttpEngine::jsonText(auth))},
                                           {QStringLiteral("info"), QString::fromUtf8(infoText)}});
    request.contentType = "application/x-www-form-urlencoded; charset=utf-8";
    // Info records carry phone numbers and monitor passwords.
    request.carriesSecret = true;
    return request;
}
} // namespace

QZ_RX27Request::QZ_RX27Request(QZ_RX27Operation operation, const QJsonObject &info, Feedback feedback, QObject *parent)
    : QZ_RX27Request(operation, QZ_HttpEngine::jsonText(info.toVariantMap()), feedback, parent)
{
}

// The base class is initialised before the members, so postOf has read infoText before it is moved
// into mInfoText.
QZ_RX27Request::QZ_RX27Request(QZ_RX27Operation operation, QByteArray infoText, Feedback feedback, QObject *parent)
    : QZ_HttpJob(postOf(operation, infoText), parent), mOperation(operation), mInfoText(std::move(infoText)),
      mFeedback(feedback)
{
}

QZ_HttpJob::Status QZ_RX27Request::envelopeStatus(const QByteArray &body, QJsonObject *reply, int *error)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    const QJsonValue value = doc.object().value(QStringLiteral("error"));
    // A number must be whole: 0.5 is no answer, never a success.
    const bool whole = !value.isDouble() || std::trunc(value.toDouble()) == value.toDouble();
    // Only JSON numbers get the whole-number test above; other types, such as numeric text, are
    // left to integerOf.
    const std::optional<qint64> number = whole ? QZ_JsonNumber::integerOf(value.toVariant()) : std::nullopt;
    // The value is handed out as an int, so 2147483648, one past the largest, counts as malformed
    // rather than being narrowed.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return {StatusCode::MalformedReply, QStringLiteral("reply has no integer \"error\"")};
    // Filled before the zero test, so a service error also delivers its reply and number. On a
    // malformed reply both outputs stay untouched.
    if (reply)
        *reply = doc.object();
    if (error)
        *error = int(*number);
    if (*number != 0)
        return {StatusCode::ServiceError, QStringLiteral("error %1").arg(*number)};
    return {StatusCode::Success, {}};
}

QZ_HttpJob::Status QZ_RX27Request::prepareResult(const QByteArray &body)
{
    QJsonObject reply;
    const Status status = envelopeStatus(body, &reply, &mError);
    // Read before the status is tested, because finishing shows this text for a service error.
    // After a malformed envelope reply is still empty, and so is the message.
    const QJsonValue msg = reply.value(QStringLiteral("msg"));
    mMessage = msg.isString() ? msg.toString() : QString();
    if (!status.good())
        return status;
    // A shape problem turns a reply with error 0 into MalformedReply, while error() still returns
    // 0.
    if (const QString problem = readResult(reply); !problem.isEmpty())
        return {StatusCode::MalformedReply, QStringLiteral("reply of operation %1: %2").arg(QString::number(int(mOperation)), problem)};
    return status;
}

void QZ_RX27Request::finishing()
{
    if (mFeedback == Feedback::Silent)
        return;
    switch (status().code) {
    case StatusCode::Success:
    case StatusCode::Pending:
    case StatusCode::Refused:
        break;
    case StatusCode::ServiceError: {
        const QString msg = message();
        QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("网络请求失败") : msg);
        break;
    }
    case StatusCode::NetworkError:
        // mSent is set by sending(), so a network error without it means the request never got
        // that far: the user gets the connection alert. Once it is set, the failure falls through
        // to the same toast as the other transport failures.
        if (!mSent) {
            QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
            break;
        }
        [[fallthrough]];
    case StatusCode::TlsError:
    case StatusCode::Timeout:
    case StatusCode::HttpError:
    case StatusCode::MalformedReply:
        QZ_Notifier::instance().showToast(QZ_Localizable::text("网络请求失败"));
        break;
    }
}

