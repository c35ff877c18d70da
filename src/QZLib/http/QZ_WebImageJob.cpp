#include "QZ_WebImageJob.h"

#include "QZ_WebImageCache.h"

namespace {
QZ_HttpJob::Request getOf(const QUrl &url)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("picture");
    request.url = url;
    request.maxReplyBytes = QZ_WebImageJob::kMaxPictureBytes;
    return request;
}
} // namespace

QZ_WebImageJob::QZ_WebImageJob(const QUrl &url, QObject *parent) : QZ_HttpJob(getOf(url), parent) {}

QZ_HttpJob::Status QZ_WebImageJob::prepareResult(const QByteArray &body)
{
    const QImage image = QZ_WebImageCache::decode(body);
    if (image.isNull())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a picture")};
    mImage = image;
    mBytes = body;
    return {StatusCode::Success, {}};
}
