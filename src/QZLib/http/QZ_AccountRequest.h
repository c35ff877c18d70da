#pragma once

#include "QZ_AccountOperation.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

class QNetworkAccessManager;

// One post of the account interface: builds the form (plain fields, "opt", "auth", "info"), sends
// it, applies the common reply rule (a renewed verify key is stored; alerts and toasts go through
// the notifier) and reports exactly once through finished(). The request that got a stale-key
// reply is not repeated: the user repeats the action, which then carries the new key.
class QZ_AccountRequest : public QObject {
    Q_OBJECT
public:
    enum class Error {
        NoError,
        NetworkUnreachable, // nothing sent
        NoEndpoint,         // no service address: nothing sent
        TransportFailed,    // no HTTP answer, or an HTTP error status
        TimedOut,
        InvalidReply,       // not a JSON object with an integer "ret"
        VerifyKeyExpired,   // "ret" -107; keyRenewed() tells whether a new key came with it
        Refused,            // any other non-zero "ret"
    };
    Q_ENUM(Error)

    // What the request itself tells the user. Senders that stay silent about some outcomes
    // (the background login, the ad banner) switch those off.
    enum Feedback {
        BusyIndicator = 0x1,
        UnreachableAlert = 0x2,
        FailureToast = 0x4,     // transport failure, time-out, invalid reply
        RefusalAlert = 0x8,     // "msg" of another "ret"
        KeyRenewedAlert = 0x10, // "网络请求失败,请重试" after a new key was stored
        AllFeedback = 0x1f,
    };
    Q_DECLARE_FLAGS(FeedbackFlags, Feedback)

    explicit QZ_AccountRequest(QZ_AccountOperation operation, QObject *parent = nullptr);
    ~QZ_AccountRequest() override;

    void setFeedback(FeedbackFlags feedback) { mFeedback = feedback; }
    const QZ_AccountOperation &operation() const { return mOperation; }

    // Starts the post once; finished() follows later, also when nothing could be sent.
    void start();
    // Cancels a running post without finished() and hides its busy indicator.
    void abandon();
    bool isRunning() const { return mReply != nullptr; }

    Error error() const { return mError; }
    bool isSuccess() const { return mFinished && mError == Error::NoError; }
    QString errorString() const { return mErrorString; }
    int ret() const { return mRet; }
    QString message() const;          // "msg" when it is text, else empty
    QString successText() const;      // what a sender shows on success: "msg", else "网络请求成功"
    QVariant data() const;            // "data" of the reply
    QJsonObject replyObject() const { return mReplyObject; }
    bool keyRenewed() const { return mKeyRenewed; }
    QByteArray postedInfoText() const { return mInfoText; }

signals:
    void finished(QZ_AccountRequest *request);

private:
    void onReplyFinished();
    void applyReplyRule(const QByteArray &body);
    void finish(Error error, const QString &reason);
    void finishLater(Error error, const QString &reason);
    void hideBusy();
    QByteArray formBody(const QVariantMap &auth) const;

    QZ_AccountOperation mOperation;
    FeedbackFlags mFeedback = AllFeedback;
    QNetworkAccessManager *mNetwork = nullptr;
    QPointer<QNetworkReply> mReply;
    QByteArray mInfoText;
    int mBusyId = 0;
    bool mStarted = false;
    bool mFinished = false;
    Error mError = Error::NoError;
    QString mErrorString;
    int mRet = 0;
    QJsonObject mReplyObject;
    bool mKeyRenewed = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QZ_AccountRequest::FeedbackFlags)
