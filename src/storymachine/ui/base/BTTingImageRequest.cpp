/*
 * Fetches one picture, from the cache or over the network, and reports start and outcome to a
 * delegate. Both sources end in received, which hands the data to the response before success or
 * failure is told. The loading flag is cleared before any closing call, so one request reports
 * just one of finish, failure or cancellation.
 */
#include "BTTingImageRequest.h"

#include "QZ_HttpJob.h"
#include "QZ_WebImageCache.h"
#include "QZ_WebImageLoader.h"

namespace {
// The reply's bytes as they came, within the cache's byte cap: the response decodes them.
class BTImageBytesJob : public QZ_HttpJob {
public:
    BTImageBytesJob(const QUrl &url, const QZ_WebImageLimits &limits, QObject *parent)
        : QZ_HttpJob(requestOf(url, limits), parent)
    {
    }
    QByteArray bytes() const { return mBytes; }

protected:
    Status prepareResult(const QByteArray &body) override
    {
        mBytes = body;
        return {StatusCode::Success, {}};
    }

private:
    static Request requestOf(const QUrl &url, const QZ_WebImageLimits &limits)
    {
        Request request;
        request.role = QStringLiteral("picture");
        request.url = url;
        request.maxReplyBytes = limits.maxReplyBytes;
        // Zero or less keeps the request's own default timeout.
        if (limits.timeoutMsecs > 0)
            request.timeoutMsecs = limits.timeoutMsecs;
        return request;
    }

    QByteArray mBytes;
};
} // namespace

BTTingImageRequest::BTTingImageRequest(const QString &url, BTTingImageRequestDelegate *delegate, QObject *parent)
    : QObject(parent), mUrl(url), mDelegate(delegate)
{
}

BTTingImageRequest::~BTTingImageRequest()
{
    // Cleared first, so that abandoning the job cannot call back to a delegate from a dying
    // request.
    mDelegate = nullptr;
    if (mJob)
        mJob->abandon();
}

bool BTTingImageRequest::send()
{
    // A request goes out once, even after a cancel or failure. A refused address leaves the flag
    // unset.
    if (mSent)
        return false;
    const QZ_WebImageCache cache = QZ_WebImageCache::shared();
    QImage cached;
    if (mCachePolicy == kCachePolicyMemoryAndDisk)
        cached = cache.image(mUrl);
    // A cached picture is accepted even when its address could not be loaded.
    if (cached.isNull() && !QZ_WebImageLoader::isLoadable(mUrl))
        return false;
    mSent = true;
    mLoading = true;
    if (!cached.isNull()) {
        mFromCache = true;
        // Queued so that the delegate hears of the start before the result; a cancel in between
        // makes received return at once.
        QMetaObject::invokeMethod(this, [this, cached] { received(cached); }, Qt::QueuedConnection);
    } else {
        auto *job = new BTImageBytesJob(QUrl(mUrl, QUrl::StrictMode), cache.limits(), this);
        mJob = job;
        connect(job, &QZ_HttpJob::finished, this, [this, job] {
            mJob = nullptr;
            // The job is still emitting its signal here, so it must not be deleted directly.
            job->deleteLater();
            if (job->status().good())
                received(job->bytes());
            else
                failed({BTImageError::kNetworkErrorDomain, BTImageError::kTransferFailed, job->status().message});
        });
        QZ_WebImageLoader::enqueue(job);
    }
    if (mDelegate)
        mDelegate->requestDidStartLoad(this);
    return true;
}

void BTTingImageRequest::cancel()
{
    if (!mLoading)
        return;
    mLoading = false;
    if (mJob) {
        mJob->abandon();
        mJob->deleteLater();
        mJob = nullptr;
    }
    if (mDelegate)
        mDelegate->requestDidCancelLoad(this);
}

// The data is a QImage from the cache or a QByteArray from the network. With no response set, it
// counts as success.
void BTTingImageRequest::received(const QVariant &data)
{
    if (!mLoading)
        return;
    mLoading = false;
    std::optional<BTImageError> error;
    if (mResponse)
        error = mResponse->request(this, data);
    if (!mDelegate)
        return;
    if (error)
        mDelegate->requestDidFailLoadWithError(this, *error);
    else
        mDelegate->requestDidFinishLoad(this);
}

void BTTingImageRequest::failed(const BTImageError &error)
{
    if (!mLoading)
        return;
    mLoading = false;
    if (mDelegate)
        mDelegate->requestDidFailLoadWithError(this, error);
}
