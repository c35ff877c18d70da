/*
 * Streams a story from a byte offset and passes the pieces on without keeping them. The first
 * streamArrived call that sees a status checks the reply and sets the total and the start
 * position; later calls just count and emit. Since the bytes have already gone out by signal,
 * prepareResult has nothing left to do but report success.
 */
#include "AudioStoryDownload.h"

#include <QNetworkReply>
#include <QRegularExpression>

namespace {
QZ_HttpJob::Request storyRequest(const QUrl &url, qint64 from)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("story audio");
    request.url = url;
    request.streamed = true;
    request.timeoutMsecs = AudioStoryDownload::kTimeoutMsecs;
    // Offsets and lengths must count the audio's own bytes, which a compressed reply would not
    // give.
    request.headers = {{"Accept-Encoding", "identity"}};
    // An offset of 5,000 gives "bytes=5000-", which asks for everything from there to the end.
    if (from > 0)
        request.headers.append({"Range", "bytes=" + QByteArray::number(from) + "-"});
    return request;
}
} // namespace

AudioStoryDownload::AudioStoryDownload(const QUrl &url, qint64 from, QObject *parent)
    : QZ_HttpJob(storyRequest(url, from), parent)
    , mFrom(from)
{
}

QZ_HttpJob::Status AudioStoryDownload::streamArrived(QNetworkReply *reply)
{
    if (!mBegun) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isNull())
            return {StatusCode::Pending, {}};
        mBegun = true;
        if (status.toInt() == 206) {
            static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
            const auto match = range.match(QString::fromLatin1(reply->rawHeader("Content-Range")));
            // The pieces are appended to the bytes held, so the range must start exactly at mFrom.
            // From 40,000, "bytes 40000-99999/100000" passes with a total of 100,000, while a
            // start at 39,000 would repeat 1,000 bytes and is refused.
            if (!match.hasMatch() || match.captured(1).toLongLong() != mFrom)
                return {StatusCode::MalformedReply, QStringLiteral("the resumed range does not follow the bytes held")};
            mResumed = true;
            mTotal = match.captured(3).toLongLong();
        } else if (status.toInt() == 200) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // A total of 0 stands for an unknown length.
            mTotal = length.isValid() ? length.toLongLong() : 0;
        } else {
            return {StatusCode::Pending, {}}; // the base reports the HTTP status
        }
        if (mTotal > kMaxStoryBytes)
            return tooLarge();
        // mEnd is a position in the whole story, so the cap also counts the bytes held from
        // earlier tries.
        mEnd = mResumed ? mFrom : 0;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200 && status != 206)
        return {StatusCode::Pending, {}};
    const QByteArray bytes = reply->readAll();
    mEnd += bytes.size();
    // Checked on each piece as well, because the announced length can be missing or too small.
    if (mEnd > kMaxStoryBytes)
        return tooLarge();
    if (!bytes.isEmpty()) {
        // The second argument is true just for the first piece of a 200 reply, which begins at
        // byte 0 even if a range was asked for.
        emit bytesArrived(bytes, !mResumed && !mAnnouncedStart);
        mAnnouncedStart = true;
    }
    return {StatusCode::Pending, {}};
}

QZ_HttpJob::Status AudioStoryDownload::tooLarge()
{
    // Lets the receiver tell this end from other malformed replies, which are worth another try.
    mTooLarge = true;
    return {StatusCode::MalformedReply, QStringLiteral("the story is larger than %1 bytes").arg(kMaxStoryBytes)};
}

QZ_HttpJob::Status AudioStoryDownload::prepareResult(const QByteArray &)
{
    return {StatusCode::Success, {}};
}
