#pragma once

#include "BTServiceResult.h"
#include "KPVelaHTTPRequest.h"
#include "UniAttribute.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// One request-reply call to the story server: the body made by the subclass goes out compressed,
// encrypted and with the stat headers, up to three tries of 80 s, and the decoded reply reaches
// the delegate as a result. A service makes one request until it is cancelled. Replies are
// decoded on the story replies' worker (BTReplyQueue), and every outcome, failures too, reaches
// its delegate through it: in the order the calls ended, and never after cancel() or deletion.
class BTBaseService : public QObject {
    Q_OBJECT
public:
    enum ProtocolType { JsonDictionary = 0, WupPacket = 1 };

    static constexpr qint64 kTimeOutSeconds = 80;
    static constexpr int kRetriesOnTimeout = 2;
    // The story server's role in the deployment.
    static inline const QString kRole = QStringLiteral("ST");

    explicit BTBaseService(QObject *parent = nullptr);
    ~BTBaseService() override;

    // Makes and starts the request unless the service already holds one (finished or not).
    void sendServiceRequest();
    // Forgets the delegate and drops the request; a reply being decoded is dropped too.
    void cancel();

    int protocolType() const { return mProtocolType; }
    BTReceiveDataDelegate *serviceDelegate() const { return mDelegate; }
    void setServiceDelegate(BTReceiveDataDelegate *delegate) { mDelegate = delegate; }
    QString requestCID() const { return mRequestCID; }
    void setRequestCID(const QString &cid) { mRequestCID = cid; }
    QDateTime beginSendRequestDate() const { return mBeginSendRequestDate; }
    bool shouldTeaEncrypt() const { return true; }
    const KPVelaHTTPRequest *request() const { return mRequest.get(); }

    // The story server's root address.
    static QUrl makeURL();
    // The server list's production address (port 80 unless the deployment names one).
    static QUrl serverURL();
    // The channel settings of every story call: compressed, encrypted both ways, stat headers,
    // 80 s, two retries.
    static KPVelaHTTPRequest::Settings storySettings(const QUrl &url, const QByteArray &body);

    // The JSON form: the reply's object (error -2: no body, 0: not an object), its "ret" (error -1
    // when absent), a non-zero "ret" as the error code the caller sees, and the reply's "cid".
    static std::optional<QVariantMap> convertResponseDictionaryFromData(const std::optional<QByteArray> &data, int *error);
    static int getReturnValueFromResponseInfo(const QVariantMap &info, int *error);
    static int errorCodeOfReturnValue(int ret);
    static std::optional<qint64> getCIDValueFromResponseInfo(const QVariantMap &info, int *error);
    // Posts a notification named requestCID with the service as its object.
    void postNotificationWithUserInfo(const QVariantMap &userInfo);

protected:
    void setProtocolType(int type) { mProtocolType = type; }
    virtual QByteArray getPostData() const { return {}; }
    // Reads a reply's record on the worker: a value of its own, holding nothing of the service.
    using RecordReader = std::function<std::shared_ptr<const JceObject>(const UniAttribute &attributes)>;
    // The WUP form's reply: the base reads a number (no class), a text ("string") or a record.
    virtual QString wupResponseClass() const { return {}; }
    virtual QString wupRespond() const { return {}; }
    virtual RecordReader responseRecordReader() const { return {}; }
    void postData(const BTServiceResult &result);

private:
    // How this service's replies read, taken on the main thread for the worker.
    struct ReplyForm {
        int protocolType = JsonDictionary;
        QString responseClass;
        QString respond;
        RecordReader readRecord;
    };

    std::unique_ptr<KPVelaHTTPRequest> defaultRequestMake() const;
    void startRequest(std::unique_ptr<KPVelaHTTPRequest> request);
    void requestEnded(QZ_HttpJob *job);
    void requestFinished();
    void requestFailed(const QZ_HttpJob::Status &status);
    // Makes the result on the worker and posts it once every earlier call's has been posted.
    void postThroughWorker(std::function<BTServiceResult()> makeResult);
    static BTServiceResult wupResult(const ReplyForm &form, const std::optional<QByteArray> &data);
    static BTServiceResult jsonResult(const std::optional<QByteArray> &data);

    int mProtocolType = JsonDictionary;
    // Counts cancellations: a result made for an earlier count is not posted.
    quint64 mCancellations = 0;
    QString mRequestCID;
    QPointer<BTReceiveDataDelegate> mDelegate;
    std::unique_ptr<KPVelaHTTPRequest> mRequest;
    QDateTime mBeginSendRequestDate;
};
