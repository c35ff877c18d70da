#pragma once

#include "BTServiceResult.h"
#include "KPVelaHTTPRequest.h"
#include "UniAttribute.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

// One request-reply call to the story server: the body made by the subclass goes out compressed,
// encrypted and with the stat headers, up to three tries of 80 s, and the decoded reply reaches
// the delegate as a result. A service makes one request until it is cancelled.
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
    // Forgets the delegate and drops the request.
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
    // The WUP form's reply: the base reads a number (no class), a text ("string") or a record.
    virtual QString wupResponseClass() const { return {}; }
    virtual QString wupRespond() const { return {}; }
    virtual std::shared_ptr<const JceObject> readResponseRecord(const UniAttribute &attributes) const;
    void postData(const BTServiceResult &result);

private:
    std::unique_ptr<KPVelaHTTPRequest> defaultRequestMake() const;
    void startRequest(std::unique_ptr<KPVelaHTTPRequest> request);
    void requestEnded(QZ_HttpJob *job);
    void requestFinished();
    void requestFailed(const QZ_HttpJob::Status &status);
    BTServiceResult wupResult(const std::optional<QByteArray> &data) const;
    BTServiceResult jsonResult(const std::optional<QByteArray> &data) const;

    int mProtocolType = JsonDictionary;
    QString mRequestCID;
    QPointer<BTReceiveDataDelegate> mDelegate;
    std::unique_ptr<KPVelaHTTPRequest> mRequest;
    QDateTime mBeginSendRequestDate;
};
