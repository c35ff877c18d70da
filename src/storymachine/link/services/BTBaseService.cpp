/*
 * Carries one call from the subclass's body to the delegate's result. sendServiceRequest() starts
 * a request, and requestEnded() either retries it or passes it to requestFinished() or
 * requestFailed(). Both go through postThroughWorker(), where a BTReplyQueue job makes the result
 * and its delivery calls postData(). The parsing functions are static and work from a ReplyForm,
 * so they need nothing of the service while on the worker. cancel() changes mCancellations, which
 * voids deliveries still under way.
 */
#include "BTBaseService.h"

#include "BTReplyQueue.h"
#include "KPTeaKeyGenerator.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_NotificationCenter.h"
#include "UniPacket.h"

#include <QJsonDocument>
#include <QJsonObject>

BTBaseService::BTBaseService(QObject *parent) : QObject(parent) {}

BTBaseService::~BTBaseService()
{
    cancel();
}

QUrl BTBaseService::makeURL()
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    if (deployment.host(kRole).isEmpty())
        return {};
    // Differs from serverURL() only in the port argument, 0 here and 80 there.
    return QUrl(deployment.url(kRole, deployment.httpScheme(kRole), 0, QStringLiteral("/")));
}

QUrl BTBaseService::serverURL()
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    if (deployment.host(kRole).isEmpty())
        return {};
    return QUrl(deployment.url(kRole, deployment.httpScheme(kRole), 80, QStringLiteral("/")));
}

KPVelaHTTPRequest::Settings BTBaseService::storySettings(const QUrl &url, const QByteArray &body)
{
    KPVelaHTTPRequest::Settings settings;
    settings.url = url;
    settings.method = "POST";
    settings.postBody = body;
    settings.shouldCompressRequestBody = true;
    settings.allowCompressedResponse = true;
    settings.teaKey = KPTeaKeyGenerator::teaKeyOfStat();
    settings.shouldTeaEncryptRequestBody = true;
    settings.allowTeaEncryptedResponse = true;
    settings.allowStatEncrypt = true;
    settings.timeOutSeconds = kTimeOutSeconds;
    // Two retries on top of the first try: a server that never answers holds the call for about 3
    // x 80 = 240 s.
    settings.numberOfTimesToRetryOnTimeout = kRetriesOnTimeout;
    return settings;
}

// Asks the subclass for its body at this moment; what changes in the subclass afterwards is not
// sent.
std::unique_ptr<KPVelaHTTPRequest> BTBaseService::defaultRequestMake() const
{
    return std::make_unique<KPVelaHTTPRequest>(storySettings(makeURL(), getPostData()));
}

void BTBaseService::sendServiceRequest()
{
    // Neither success nor failure clears mRequest, only cancel() does. Sending again therefore
    // takes cancel(), then a new setServiceDelegate(), since cancel() clears the delegate as well.
    if (mRequest)
        return;
    // Set once per call: retries enter at startRequest() and keep this time.
    mBeginSendRequestDate = QDateTime::currentDateTimeUtc();
    startRequest(defaultRequestMake());
}

void BTBaseService::startRequest(std::unique_ptr<KPVelaHTTPRequest> request)
{
    mRequest = std::move(request);
    // Connected before start(), so that an end reported from within start() is not missed.
    connect(mRequest.get(), &QZ_HttpJob::finished, this, &BTBaseService::requestEnded);
    mRequest->start();
}

void BTBaseService::cancel()
{
    mDelegate = nullptr;
    // Clearing the delegate alone would not do: a delegate set after cancel() could otherwise
    // receive the old call's result.
    ++mCancellations;
    if (mRequest) {
        // Disconnected first, so nothing emitted while abandoning can come back into
        // requestEnded().
        mRequest->disconnect(this);
        mRequest->abandon();
        mRequest.reset();
    }
}

void BTBaseService::requestEnded(QZ_HttpJob *job)
{
    if (job != mRequest.get())
        return;
    const QZ_HttpJob::Status status = job->status();
    if (status.code == QZ_HttpJob::StatusCode::Timeout) {
        // With no retry to be had this is null, and the time-out goes on below to requestFailed().
        if (std::unique_ptr<KPVelaHTTPRequest> retry = mRequest->retryAfterTimeout()) {
            // The ended try goes once its finished() has returned.
            mRequest.release()->deleteLater();
            startRequest(std::move(retry));
            return;
        }
    }
    // A reply of any HTTP status is the server's answer, read as the body it carries.
    if (status.good() || status.code == QZ_HttpJob::StatusCode::HttpError)
        requestFinished();
    else
        requestFailed(status);
}

void BTBaseService::requestFinished()
{
    // The body as it came (shared, not copied); decrypted, inflated and read on the worker.
    std::optional<KPVelaHTTPRequest::Response> response;
    // If the request's status is not good, response stays empty and the parsers see no body: code
    // 1 in the WUP form, -2 in the JSON form.
    if (mRequest->status().good())
        response = mRequest->response();
    // The virtual functions are asked here, on the main thread, and the job takes copies. The
    // values must follow the order of ReplyForm's members.
    const ReplyForm form{mProtocolType, wupResponseClass(), wupRespond(), responseRecordReader()};
    postThroughWorker([form, response = std::move(response)] {
        const std::optional<QByteArray> data = response ? response->decoded() : std::nullopt;
        return form.protocolType == WupPacket ? wupResult(form, data) : jsonResult(data);
    });
}

void BTBaseService::requestFailed(const QZ_HttpJob::Status &status)
{
    // No connection at all is told apart; a time-out and every other failure are one code.
    const bool noConnection = status.code == QZ_HttpJob::StatusCode::NetworkError
                              || status.code == QZ_HttpJob::StatusCode::TlsError
                              || status.code == QZ_HttpJob::StatusCode::Refused;
    const BTServiceResult result = BTServiceResult::failure(BTServiceError::kServiceDomain, noConnection ? -4 : -3);
    // Behind any reply still being decoded, so that outcomes reach delegates in the order they came.
    postThroughWorker([result] { return result; });
}

void BTBaseService::postThroughWorker(std::function<BTServiceResult()> makeResult)
{
    // Copied now and compared at delivery; any cancel() in between makes the two differ.
    const quint64 cancellations = mCancellations;
    // The delivery's capture calls makeResult(), so decoding happens in the job and the delivery
    // carries only a finished result.
    BTReplyQueue::start(this, [this, cancellations, makeResult = std::move(makeResult)]() -> BTReplyQueue::Delivery {
        // Only the delivery touches the service, on the main thread and while it lives.
        return [this, cancellations, result = makeResult()] {
            if (cancellations == mCancellations)
                postData(result);
        };
    });
}

void BTBaseService::postData(const BTServiceResult &result)
{
    // A QPointer, so it reads null once the delegate is deleted, and the result is then dropped.
    if (mDelegate)
        mDelegate->receiveData(result);
}

BTServiceResult BTBaseService::wupResult(const ReplyForm &form, const std::optional<QByteArray> &data)
{
    // A missing body and one that cannot be read as a packet both end as code 1.
    const JceResult<UniPacket> packet = data ? JceObject::fromData<UniPacket>(*data) : JceResult<UniPacket>::failure({});
    if (!packet.ok())
        return BTServiceResult::failure(BTServiceError::kWupDomain, 1);
    const UniAttribute &attributes = packet->attributes();
    const int code = attributes.intValueWithNameInAttributes(QString());
    if (code == 0) {
        // Succeeds with data 0 without looking for a value, which would otherwise be required
        // below.
        if (packet->sFuncName() == QLatin1String("reportToken"))
            return {std::nullopt, QVariant(0), nullptr, {}};
        const QString &type = form.responseClass;
        BTServiceResult result;
        if (type.isEmpty()) {
            if (const std::optional<JceNumber> number = attributes.numberWithNameInAttributes(form.respond))
                result.data = number->isInteger() ? QVariant(number->integer) : QVariant(number->real);
        } else if (type == QLatin1String("string")) {
            if (const std::optional<QString> text = attributes.stringWithNameInAttributes(form.respond))
                result.data = *text;
        } else {
            result.record = form.readRecord ? form.readRecord(attributes) : nullptr;
        }
        // Nothing was found under the expected name, or no reader was given for a record. A number
        // 0 or an empty text still makes a valid QVariant and counts as a result.
        if (!result.data.isValid() && !result.record)
            return BTServiceResult::failure(BTServiceError::kWupDomain, 0);
        return result;
    }
    static const QList<int> passedOn{3, 6, 13, 19, 20};
    // For example, 13 reaches the caller as 13, while 5 becomes -200.
    return BTServiceResult::failure(BTServiceError::kWupDomain, passedOn.contains(code) ? code : -200);
}

BTServiceResult BTBaseService::jsonResult(const std::optional<QByteArray> &data)
{
    int error = 0;
    const std::optional<QVariantMap> info = convertResponseDictionaryFromData(data, &error);
    // The code may be 0 here, for a body that is not an object, so a failure cannot be told by a
    // non-zero code.
    if (!info)
        return BTServiceResult::failure(BTServiceError::kServiceDomain, error);
    const int ret = getReturnValueFromResponseInfo(*info, &error);
    // Reached when "ret" is absent; the reply's object goes along with the error, as it does for a
    // refused call below.
    if (error != 0)
        return BTServiceResult::failure(BTServiceError::kServiceDomain, error, *info);
    if (ret == 0)
        return {std::nullopt, *info, nullptr, {}};
    return BTServiceResult::failure(BTServiceError::kServiceDomain, errorCodeOfReturnValue(ret), *info);
}

std::optional<QVariantMap> BTBaseService::convertResponseDictionaryFromData(const std::optional<QByteArray> &data, int *error)
{
    if (!data || data->isEmpty()) {
        *error = -2;
        return std::nullopt;
    }
    // Malformed JSON gives a null document, so it ends the same way as a valid array does: code 0.
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    if (!document.isObject()) {
        *error = 0;
        return std::nullopt;
    }
    *error = 0;
    return document.object().toVariantMap();
}

int BTBaseService::getReturnValueFromResponseInfo(const QVariantMap &info, int *error)
{
    *error = 0;
    // The returned -1 could also be a real "ret", so callers must look at error.
    if (!info.contains(QStringLiteral("ret"))) {
        *error = -1;
        return -1;
    }
    return info.value(QStringLiteral("ret")).toInt();
}

int BTBaseService::errorCodeOfReturnValue(int ret)
{
    // These codes and 5 lie inside the 1 to 199 range, so they must be tested before it. Thus 12
    // stays 12, 5 becomes -7, 7 becomes 2, 250 becomes 1, and 300 or a negative value becomes -5.
    static const QList<int> passedOn{11, 12, 26, 40, 41, 42};
    if (ret == 5)
        return -7;
    if (passedOn.contains(ret))
        return ret;
    if (ret >= 1 && ret <= 199)
        return 2;
    if (ret >= 200 && ret <= 299)
        return 1;
    return -5;
}

std::optional<qint64> BTBaseService::getCIDValueFromResponseInfo(const QVariantMap &info, int *error)
{
    bool ok = false;
    // An absent "cid" fails the conversion too. The optional keeps a real cid of 0 apart from
    // none.
    const qint64 cid = info.value(QStringLiteral("cid")).toLongLong(&ok);
    *error = ok ? 0 : -1;
    return ok ? std::optional<qint64>(cid) : std::nullopt;
}

void BTBaseService::postNotificationWithUserInfo(const QVariantMap &userInfo)
{
    // Without a request CID there is no name to post under, so nothing is sent.
    if (!mRequestCID.isEmpty())
        QZ_NotificationCenter::defaultCenter()->postNotification(mRequestCID, userInfo, QVariant::fromValue<QObject *>(this));
}
