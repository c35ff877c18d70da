/*
 * Streams a firmware image into a temporary file and continues a cut download where the file ends.
 * The constructor measures the leftover and asks for the rest; begin() then compares the server's
 * answer with that offset and opens the file to append or to start over. After that
 * streamArrived() adds each piece under a size limit, and prepareResult() compares the final size
 * with the announced one. A Pending status means the job goes on.
 */
#include "QZ_WatchFirmwareDownload.h"

#include "QZ_KeptFile.h"
#include "QZ_WatchFirmwareImage.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {
QZ_HttpJob::Request downloadOf(const QUrl &url, qint64 offset)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("firmware download");
    request.url = url;
    request.streamed = true;
    // Offsets, the announced length and the file size are compared with one another, so all must
    // count the same unencoded bytes.
    request.headers = {{"Accept-Encoding", "identity"}};
    if (offset > 0)
        request.headers.append({"Range", "bytes=" + QByteArray::number(offset) + "-"});
    return request;
}

qint64 existingSize(const QString &path)
{
    const QFileInfo info(path);
    // A leftover larger than any image is no beginning of one.
    return info.isFile() && info.size() < QZ_WatchFirmwareImage::kMaxImageBytes ? info.size() : 0;
}
} // namespace

// The size is taken twice, for the request and for the later check, and both readings must agree.
// That holds as long as nothing else writes the file in between; mFile is not open yet.
QZ_WatchFirmwareDownload::QZ_WatchFirmwareDownload(const QUrl &url, const QString &temporaryPath, QObject *parent)
    : QZ_HttpJob(downloadOf(url, existingSize(temporaryPath)), parent), mFile(temporaryPath),
      mResumedFrom(existingSize(temporaryPath))
{
}

QZ_HttpJob::Status QZ_WatchFirmwareDownload::begin(QNetworkReply *reply)
{
    mBegun = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 206) {
        // "bytes <first>-<last>/<total>": the rest of what the file holds.
        static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
        const auto match = range.match(QString::fromLatin1(reply->rawHeader("Content-Range")));
        // With 1000 bytes saved, "bytes 1000-4999/5000" is accepted and sets the total to 5000. A
        // different first byte would leave a gap or an overlap, and an unknown total written as
        // "*" does not match.
        if (mResumedFrom == 0 || !match.hasMatch() || match.captured(1).toLongLong() != mResumedFrom)
            return {StatusCode::MalformedReply, QStringLiteral("the resumed range does not follow the saved bytes")};
        mTotal = match.captured(3).toLongLong();
        if (!mFile.open(QIODevice::WriteOnly | QIODevice::Append))
            return {StatusCode::MalformedReply, QStringLiteral("the temporary file cannot be written")};
    } else if (status == 200) {
        // The server sends the image from its start, so the saved bytes are dropped and the offset
        // no longer applies.
        mResumedFrom = 0;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Without a length the total stays -1, and complete() then remains false even after a
        // successful end.
        mTotal = length.isValid() ? length.toLongLong() : -1;
        if (!mFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {StatusCode::MalformedReply, QStringLiteral("the temporary file cannot be written")};
    } else {
        // An error page is not the image; the base reports the HTTP status.
        return {StatusCode::Pending, {}};
    }
    if (mTotal > QZ_WatchFirmwareImage::kMaxImageBytes)
        return {StatusCode::MalformedReply, QStringLiteral("the image is larger than %1 bytes").arg(QZ_WatchFirmwareImage::kMaxImageBytes)};
    return {StatusCode::Pending, {}};
}

QZ_HttpJob::Status QZ_WatchFirmwareDownload::streamArrived(QNetworkReply *reply)
{
    if (!mBegun) {
        // The status is not known until the headers are in, and begin() must not run before that
        // because it runs only once.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull())
            return {StatusCode::Pending, {}};
        const Status begun = begin(reply);
        if (begun.code != StatusCode::Pending)
            return begun;
    }
    // The file is closed here when the status was neither 200 nor 206; the body is left unread.
    if (!mFile.isOpen())
        return {StatusCode::Pending, {}};
    const QByteArray bytes = reply->readAll();
    const qint64 limit = mTotal > 0 ? mTotal : QZ_WatchFirmwareImage::kMaxImageBytes;
    // The file size includes the resumed part: with 1000 of 5000 bytes saved, at most 4000 more
    // are taken.
    if (mFile.size() + bytes.size() > limit)
        return {StatusCode::MalformedReply, QStringLiteral("more bytes than the image has")};
    if (!QZ_KeptFile::append(mFile, bytes))
        return {StatusCode::MalformedReply, QStringLiteral("the temporary file cannot be written")};
    return {StatusCode::Pending, {}};
}

QZ_HttpJob::Status QZ_WatchFirmwareDownload::prepareResult(const QByteArray &)
{
    // Closing writes out buffered bytes before the size is compared. A short file is left in
    // place, so a new job on the same path can resume from it.
    mFile.close();
    if (mTotal > 0 && mFile.size() != mTotal)
        return {StatusCode::NetworkError, QStringLiteral("the download ended before the image's end")};
    return {StatusCode::Success, {}};
}
