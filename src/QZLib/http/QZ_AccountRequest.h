#pragma once

#include "QZ_AccountOperation.h"
#include "QZ_HttpJob.h"

#include <QJsonObject>

// One post of the account interface: the form (plain fields, "opt", "auth", "info"; a plain form
// only its fields) is built at construction, and the common reply rule is applied to the answer (a renewed verify key is
// stored; alerts and toasts go through the notifier). A reply without an integer "ret" is
// malformed, any other "ret" than 0 a service error. The request that got a stale-key reply is not
// repeated: the user repeats the action, which then carries the new key.
class QZ_AccountRequest : public QZ_HttpJob {
    Q_OBJECT
public:
    // What the request itself tells the user. Senders that stay silent about some outcomes
    // (the background login, the ad banner) switch those off.
    enum Feedback {
        BusyIndicator = 0x1,
        UnreachableAlert = 0x2,
        FailureToast = 0x4,     // transport failure, time-out, malformed reply
        RefusalAlert = 0x8,     // "msg" of another "ret"
        KeyRenewedAlert = 0x10, // "网络请求失败,请重试" after a new key was stored
        AllFeedback = 0x1f,
    };
    Q_DECLARE_FLAGS(FeedbackFlags, Feedback)

    static constexpr int kRetKeyExpired = -107;

    explicit QZ_AccountRequest(QZ_AccountOperation operation, QObject *parent = nullptr);
    ~QZ_AccountRequest() override;

    void setFeedback(FeedbackFlags feedback) { mFeedback = feedback; }
    const QZ_AccountOperation &operation() const { return mOperation; }

    // Also hides the busy indicator.
    void abandon() override;

    bool isSuccess() const { return status().good(); }
    int ret() const { return mRet; }
    bool keyExpired() const { return status().code == StatusCode::ServiceError && mRet == kRetKeyExpired; }
    QString message() const;          // "msg" when it is text, else empty
    QString successText() const;      // what a sender shows on success: "msg", else "网络请求成功"
    QVariant data() const;            // "data" of the reply
    QJsonObject replyObject() const { return mReplyObject; }
    bool keyRenewed() const { return mKeyRenewed; }
    QByteArray postedInfoText() const { return mInfoText; }

protected:
    Status prepareResult(const QByteArray &body) override;
    void sending() override;
    void finishing() override;

private:
    QZ_AccountRequest(QZ_AccountOperation operation, QByteArray infoText, QObject *parent);
    void hideBusy();

    QZ_AccountOperation mOperation;
    QByteArray mInfoText;
    FeedbackFlags mFeedback = AllFeedback;
    int mBusyId = 0;
    int mRet = 0;
    QJsonObject mReplyObject;
    bool mKeyRenewed = false;
    bool mSent = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QZ_AccountRequest::FeedbackFlags)
