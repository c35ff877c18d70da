#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

class QNetworkAccessManager;

// The base of every HTTP call: what to send is fixed in the constructor, start() sends it once
// through the application's one network manager with the shared TLS set-up, and finished() is
// emitted exactly once with a typed status, unless the job is abandoned (or destroyed) first, after
// which it emits nothing. A subclass turns the reply body into its result in prepareResult().
// A redirect is followed within the origin (scheme, host and port) the job started at; to another
// host only a download that asks nothing of the user's follows it (mayFollowRedirect()), and any
// other job ends with HttpError before a byte goes there.
class QZ_HttpJob : public QObject {
    Q_OBJECT
public:
    enum class StatusCode {
        Pending,
        Success,
        NetworkError,   // no connection, dropped, or the network is down (then nothing was sent)
        TlsError,       // the server's certificate or the handshake failed: nothing was sent
        Timeout,
        HttpError,      // an HTTP status outside 2xx
        MalformedReply, // over the byte cap, or not what the job expects: nothing applied
        Refused,        // not sent: no usable address, or a secret bound for a plain http address
        ServiceError,   // the service answered, and its answer is a failure
    };
    Q_ENUM(StatusCode)

    struct Status {
        StatusCode code = StatusCode::Pending;
        QString message{};
        bool good() const { return code == StatusCode::Success; }
    };

    enum class Method { Get, Post };

    struct Request {
        QString role{};               // the service, for logs: "account", "news", "partner", ...
        QUrl url{};
        Method method = Method::Get;
        QByteArray body{};
        QByteArray contentType{};
        bool carriesSecret = false;   // a password, token or code: never sent over plain http
        qint64 timeoutMsecs = kDefaultTimeoutMsecs; // without a byte moving
        qint64 maxReplyBytes = kDefaultMaxReplyBytes;
        QList<std::pair<QByteArray, QByteArray>> headers{}; // raw request headers (a download's "Range")
        // The body goes to streamArrived() as it comes, outside maxReplyBytes (a download into a file).
        bool streamed = false;
        // A body read from this file as it is sent, in place of body (a large upload).
        QString bodyFile{};
    };

    static constexpr qint64 kDefaultTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kDefaultMaxReplyBytes = 1024 * 1024;
    // What the network may hold of a streamed answer before the job has read it.
    static constexpr qint64 kStreamReadBufferBytes = 256 * 1024;

    ~QZ_HttpJob() override;

    // Sends once; finished() follows later, also when nothing could be sent.
    void start();
    // Stops the job: no finished() afterwards, whatever the state of the transfer.
    virtual void abandon();
    bool isRunning() const { return mStarted && !mDone; }

    Status status() const { return mStatus; }
    int httpStatus() const { return mHttpStatus; }
    const Request &request() const { return mRequest; }
    // The reply's headers as they came, in their order; empty before a reply.
    const QList<QNetworkReply::RawHeaderPair> &replyHeaders() const { return mReplyHeaders; }

    // Test hook: start() sends nothing and finishes as if the server had answered this body (run
    // through prepareResult()) or, for a status other than Success, with that status.
    void forceResult(const QByteArray &body, Status status = {StatusCode::Success, {}});

    // The application's one network manager (owned by the application object).
    static QNetworkAccessManager *network();

signals:
    void finished(QZ_HttpJob *job);

protected:
    explicit QZ_HttpJob(Request request, QObject *parent = nullptr);

    // A 2xx reply body becomes the subclass's result; any status but Success ends the job with
    // that status, and the subclass keeps nothing of the body then.
    virtual Status prepareResult(const QByteArray &body) = 0;
    // A streamed job's reply as its bytes arrive (read them from the reply; check its HTTP status
    // first). Pending goes on; any other status stops the transfer and ends the job with it. At
    // the end prepareResult() runs with an empty body.
    virtual Status streamArrived(QNetworkReply *) { return {StatusCode::Pending, {}}; }
    // Runs once when the request goes out (not for a refused or forced job).
    virtual void sending() {}
    // Runs once right before finished(), with status() final: the place for feedback to the user.
    virtual void finishing() {}

private:
    void send();
    void onRedirected(const QUrl &target);
    bool mayFollowRedirect(const QUrl &target) const;
    void onReplyFinished();
    void checkSize();
    void dropReply();
    void finish(Status status);
    void finishLater(Status status);
    QString path() const;

    Request mRequest;
    QPointer<QNetworkReply> mReply;
    QString mTlsProblem;
    std::optional<std::pair<QByteArray, Status>> mForced;
    Status mStatus;
    QList<QNetworkReply::RawHeaderPair> mReplyHeaders;
    int mHttpStatus = 0;
    bool mStarted = false;
    bool mDone = false;
    bool mSentCookie = false;
};
