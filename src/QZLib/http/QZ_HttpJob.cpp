#include "QZ_HttpJob.h"

#include "QZ_Reachability.h"
#include "QZ_TlsSetup.h"
#include "QZ_TransferTimeout.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

QZ_HttpJob::QZ_HttpJob(Request request, QObject *parent) : QObject(parent), mRequest(std::move(request)) {}

QZ_HttpJob::~QZ_HttpJob()
{
    abandon();
}

QNetworkAccessManager *QZ_HttpJob::network()
{
    // Goes when the event loop ends: its kept-alive TLS connections must close while the
    // application object still exists (as a child they would close inside its destructor).
    static QPointer<QNetworkAccessManager> shared;
    if (!shared) {
        shared = new QNetworkAccessManager(QCoreApplication::instance());
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, shared,
                         [] { delete shared.data(); });
    }
    return shared;
}

void QZ_HttpJob::forceResult(const QByteArray &body, Status status)
{
    mForced = std::make_pair(body, std::move(status));
}

QString QZ_HttpJob::path() const
{
    // Never the query: it may hold a token or a code.
    return mRequest.url.path();
}

void QZ_HttpJob::start()
{
    if (mStarted)
        return;
    mStarted = true;

    if (mForced) {
        QMetaObject::invokeMethod(
            this,
            [this, forced = *mForced] {
                const auto &[body, status] = forced;
                finish(status.good() ? prepareResult(body) : status);
            },
            Qt::QueuedConnection);
        return;
    }
    const QUrl &url = mRequest.url;
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        finishLater({StatusCode::Refused, QStringLiteral("no usable address for the %1 service").arg(mRequest.role)});
        return;
    }
    if (mRequest.carriesSecret && scheme != QLatin1String("https")) {
        finishLater({StatusCode::Refused,
                     QStringLiteral("the %1 service has a plain http address; a secret is sent over https only")
                         .arg(mRequest.role)});
        return;
    }
    if (!QZ_Reachability::shared()->isReachable()) {
        finishLater({StatusCode::NetworkError, QStringLiteral("no internet connection")});
        return;
    }
    send();
}

void QZ_HttpJob::send()
{
    QNetworkRequest request(mRequest.url);
    if (mRequest.url.scheme() == QLatin1String("https"))
        request.setSslConfiguration(QZ_TlsSetup::configuration());
    // Our services speak HTTP/1.1; offering HTTP/2 makes Qt hold further requests to a host until
    // the first handshake settles, and dropping that first job then strands them.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (!mRequest.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, mRequest.contentType);
    for (const auto &[name, value] : mRequest.headers)
        request.setRawHeader(name, value);
    // The time-out runs on QZ_Timing's time (QZ_TransferTimeout), not the network layer's.
    request.setTransferTimeout(0);
    // Left to the network layer, a redirect to any https host would carry a post's body and the
    // first host's cookie there: each one is judged in onRedirected().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);

    sending();
    QNetworkAccessManager *manager = network();
    if (!mRequest.bodyFile.isEmpty()) {
        auto *file = new QFile(mRequest.bodyFile);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            finishLater({StatusCode::Refused, QStringLiteral("the %1 request's body file cannot be read").arg(mRequest.role)});
            return;
        }
        mReply = manager->post(request, file);
        file->setParent(mReply);
    } else {
        mReply = mRequest.method == Method::Post ? manager->post(request, mRequest.body) : manager->get(request);
    }
    // The request as it went, with the cookies the manager added: a redirect keeps them.
    mSentCookie = mReply->request().header(QNetworkRequest::CookieHeader).isValid();
    // A streamed answer is read as it comes: the network holds no more of it than that meanwhile,
    // however fast the host sends.
    if (mRequest.streamed)
        mReply->setReadBufferSize(kStreamReadBufferBytes);
    connect(mReply, &QNetworkReply::finished, this, &QZ_HttpJob::onReplyFinished);
    connect(mReply, &QNetworkReply::redirected, this, &QZ_HttpJob::onRedirected);
    connect(mReply, &QNetworkReply::readyRead, this, &QZ_HttpJob::checkSize);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &QZ_HttpJob::checkSize);
    connect(mReply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Recorded for the status only: a certificate error is never ignored.
        if (!errors.isEmpty() && mTlsProblem.isEmpty())
            mTlsProblem = errors.first().errorString();
    });
    if (mRequest.timeoutMsecs > 0)
        QZ_TransferTimeout::watch(mReply, mRequest.timeoutMsecs);
}

bool QZ_HttpJob::mayFollowRedirect(const QUrl &target) const
{
    const QUrl &origin = mRequest.url;
    const auto port = [](const QUrl &url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); };
    if (target.scheme() == origin.scheme() && target.host() == origin.host() && port(target) == port(origin))
        return true;
    // A content host may hand a download on to another https host (a CDN): only a plain GET that
    // sent no cookie goes there, as it asks nothing of the user's that the new host could read.
    return target.scheme() == QLatin1String("https") && mRequest.method == Method::Get && mRequest.bodyFile.isEmpty()
           && !mRequest.carriesSecret && !mSentCookie;
}

void QZ_HttpJob::onRedirected(const QUrl &target)
{
    if (!mReply)
        return;
    if (mayFollowRedirect(target)) {
        mReply->redirectAllowed();
        return;
    }
    mHttpStatus = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    dropReply();
    // Never the address: its query may hold a token.
    finish({StatusCode::HttpError, QStringLiteral("HTTP status %1: a redirect to another host is not followed").arg(mHttpStatus)});
}

void QZ_HttpJob::checkSize()
{
    if (!mReply)
        return;
    mReplyHeaders = mReply->rawHeaderPairs();
    if (mRequest.streamed) {
        Status streamed = streamArrived(mReply);
        if (streamed.code != StatusCode::Pending) {
            dropReply();
            finish(std::move(streamed));
        }
        return;
    }
    const qint64 announced = mReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced <= mRequest.maxReplyBytes && mReply->bytesAvailable() <= mRequest.maxReplyBytes)
        return;
    dropReply();
    finish({StatusCode::MalformedReply, QStringLiteral("reply larger than %1 bytes").arg(mRequest.maxReplyBytes)});
}

void QZ_HttpJob::onReplyFinished()
{
    QNetworkReply *reply = mReply;
    if (!reply)
        return;
    if (mRequest.streamed) {
        // The last bytes before the end, also of a cut transfer (a later one may resume from them).
        Status streamed = streamArrived(reply);
        if (streamed.code != StatusCode::Pending) {
            mReply = nullptr;
            reply->deleteLater();
            finish(std::move(streamed));
            return;
        }
    }
    mReply = nullptr;
    reply->deleteLater();

    mHttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    mReplyHeaders = reply->rawHeaderPairs();
    const QNetworkReply::NetworkError error = reply->error();
    // Messages are made here: the network layer's own texts carry the whole address.
    if (!mTlsProblem.isEmpty() || error == QNetworkReply::SslHandshakeFailedError) {
        finish({StatusCode::TlsError,
                mTlsProblem.isEmpty() ? QStringLiteral("TLS handshake failed") : mTlsProblem});
        return;
    }
    if (mHttpStatus != 0 && (mHttpStatus < 200 || mHttpStatus >= 300)) {
        finish({StatusCode::HttpError, QStringLiteral("HTTP status %1").arg(mHttpStatus)});
        return;
    }
    // An abandoned reply is disconnected before it is aborted: only the time-out cancels one here.
    if (error == QNetworkReply::OperationCanceledError) {
        finish({StatusCode::Timeout, QStringLiteral("no answer within %1 s").arg(mRequest.timeoutMsecs / 1000.0)});
        return;
    }
    if (error != QNetworkReply::NoError) {
        finish({StatusCode::NetworkError, QStringLiteral("transfer failed (network error %1)").arg(int(error))});
        return;
    }
    const QByteArray body = mRequest.streamed ? QByteArray() : reply->readAll();
    if (body.size() > mRequest.maxReplyBytes) {
        finish({StatusCode::MalformedReply, QStringLiteral("reply larger than %1 bytes").arg(mRequest.maxReplyBytes)});
        return;
    }
    finish(prepareResult(body));
}

void QZ_HttpJob::dropReply()
{
    if (!mReply)
        return;
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void QZ_HttpJob::abandon()
{
    dropReply();
    mDone = true;
}

void QZ_HttpJob::finish(Status status)
{
    if (mDone)
        return;
    mDone = true;
    mStatus = std::move(status);
    if (!mStatus.good())
        qWarning().noquote() << "http" << mRequest.role << path() << "failed:" << mStatus.message;
    finishing();
    emit finished(this);
}

void QZ_HttpJob::finishLater(Status status)
{
    // Queued, so that a caller connecting after start() still hears the outcome.
    QMetaObject::invokeMethod(this, [this, status] { finish(status); }, Qt::QueuedConnection);
}
