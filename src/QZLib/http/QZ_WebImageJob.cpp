/*
 * Fetches a picture under the given limits and succeeds only when the reply decodes, keeping both
 * the image and the bytes it came from.
 */
#include "QZ_WebImageJob.h"

namespace {
QZ_HttpJob::Request getOf(const QUrl &url, const QZ_WebImageLimits &limits)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("picture");
    request.url = url;
    request.maxReplyBytes = limits.maxReplyBytes;
    // A limit of zero or less leaves the request's own default time-out in place.
    if (limits.timeoutMsecs > 0)
        request.timeoutMsecs = limits.timeoutMsecs;
    return request;
}
} // namespace

QZ_WebImageJob::QZ_WebImageJob(const QUrl &url, const QZ_WebImageLimits &limits, QObject *parent)
    : QZ_HttpJob(getOf(url, limits), parent), mLimits(limits)
{
}

QZ_HttpJob::Status QZ_WebImageJob::prepareResult(const QByteArray &body)
{
    const QImage image = mLimits.decode(body);
    if (image.isNull())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a picture")};
    mImage = image;
    mBytes = body;
    return {StatusCode::Success, {}};
}
