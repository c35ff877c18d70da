/*
 * Prepares a request completely before the base job sees it, and reads the reply once it is in.
 * buildRequest makes the body and headers into a Built, which the constructor hands to the base
 * class and keeps, so that a retry can go out without repeating the work. A reply held in memory
 * is stored raw by prepareResult and decoded on demand. A download takes another path:
 * streamArrived writes the pieces to a temporary file, and finishDownload decides what becomes of
 * it.
 */
#include "KPVelaHTTPRequest.h"

#include "KPCrypt.h"
#include "KPGzip.h"
#include "QZ_DeviceInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QUuid>

namespace {
// A case-sensitive substring match, so a header that lists several codings, such as "deflate,
// gzip", still counts as gzip.
bool contains(const QByteArray &value, const char *word)
{
    return value.contains(word);
}
} // namespace

// The body is built inside the delegation because the base class needs the finished Request. The
// settings are copied and not moved here: the order in which arguments are evaluated is not fixed,
// and a move could empty them before buildRequest reads them.
KPVelaHTTPRequest::KPVelaHTTPRequest(Settings settings, QObject *parent)
    : KPVelaHTTPRequest(settings, buildRequest(settings), settings.numberOfTimesToRetryOnTimeout, parent)
{
}

// The base class is initialised first, so it reads built.request before the member initialiser
// moves built away.
KPVelaHTTPRequest::KPVelaHTTPRequest(Settings settings, Built built, int retriesLeft, QObject *parent)
    : QZ_HttpJob(built.request, parent), mSettings(std::move(settings)), mBuilt(std::move(built)), mRetriesLeft(retriesLeft)
{
    // A body that could not be built fails the request before anything is sent.
    if (!mBuilt.failure.isEmpty())
        forceResult({}, {StatusCode::Refused, mBuilt.failure});
}

// The copy goes through the public constructor, so its body is built anew and its retry count
// starts at the full number again.
std::unique_ptr<KPVelaHTTPRequest> KPVelaHTTPRequest::copyWithZone(QObject *parent) const
{
    Settings copied = mSettings;
    // A default Settings supplies the reset values, so allowTeaEncryptedResponse comes back as
    // true while the other flags go back to false.
    const Settings fresh;
    copied.teaKey = fresh.teaKey;
    copied.shouldTeaEncryptRequestBody = fresh.shouldTeaEncryptRequestBody;
    copied.allowTeaEncryptedResponse = fresh.allowTeaEncryptedResponse;
    copied.allowStatEncrypt = fresh.allowStatEncrypt;
    return std::make_unique<KPVelaHTTPRequest>(copied, parent);
}

// Each retry carries one try fewer. With numberOfTimesToRetryOnTimeout at 2, the first request has
// 2 left, its retry 1 and the next 0, which gets nullptr here.
std::unique_ptr<KPVelaHTTPRequest> KPVelaHTTPRequest::retryAfterTimeout(QObject *parent) const
{
    if (mRetriesLeft <= 0)
        return nullptr;
    // Not make_unique: the constructor that reuses a built body is the class's own.
    return std::unique_ptr<KPVelaHTTPRequest>(new KPVelaHTTPRequest(mSettings, mBuilt, mRetriesLeft - 1, parent));
}

KPVelaHTTPRequest::Built KPVelaHTTPRequest::buildRequest(const Settings &settings)
{
    Built built;
    Request &request = built.request;
    request.role = kRole;
    request.url = settings.url;
    request.timeoutMsecs = settings.timeOutSeconds * 1000;
    // A destination path selects the download route: streamArrived takes the bytes and
    // prepareResult hands over to finishDownload.
    request.streamed = !settings.downloadDestinationPath.isEmpty();

    qint64 length = 0;
    bool compressed = false;
    if (settings.postBodyFilePath.isEmpty()) {
        QByteArray body = settings.postBody;
        // An empty body is left alone: gzip would turn it into a header and trailer of some bytes,
        // and that length would make the request a POST below.
        if (settings.shouldCompressRequestBody && !body.isEmpty()) {
            const std::optional<QByteArray> gzipped = KPGzip::compress(body);
            if (!gzipped) {
                built.failure = QStringLiteral("the request body could not be compressed");
                return built;
            }
            body = *gzipped;
            compressed = true;
        }
        // Encryption comes after compression because encrypted bytes hardly shrink.
        // Response::decoded undoes the two in the opposite order.
        if (settings.shouldTeaEncryptRequestBody) {
            body = KPCrypt::encrypt(body, settings.teaKey);
            // An empty result counts as a failure, so the plain body does not go out in place of
            // the encrypted one.
            if (body.isEmpty()) {
                built.failure = QStringLiteral("no usable story key");
                return built;
            }
        }
        request.body = body;
        length = body.size();
    } else {
        QString file = settings.postBodyFilePath;
        if (settings.shouldCompressRequestBody) {
            // Shared ownership keeps the compressed file on disk for retries after the first
            // request is gone; it is removed with the last Built that holds it.
            built.compressedBodyFile = std::make_shared<QTemporaryFile>(
                QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)));
            QString error;
            // open() has to come first, since it creates the file and fileName() has no real path
            // before that.
            if (!built.compressedBodyFile->open()
                || !KPGzip::compressFile(file, built.compressedBodyFile->fileName(), &error)) {
                built.failure = QStringLiteral("the request body file could not be compressed");
                return built;
            }
            file = built.compressedBodyFile->fileName();
            compressed = true;
        } else if (settings.shouldTeaEncryptRequestBody) {
            // A file body is never encrypted: such a request has nothing it may send.
            built.failure = QStringLiteral("a file body is sent compressed or plain, never encrypted");
            return built;
        }
        const QFileInfo info(file);
        // An empty file passes this check with length 0, so it leads to a GET unless the method is
        // "POST".
        if (!info.exists()) {
            built.failure = QStringLiteral("Failed to get attributes for file at path '%1'").arg(file);
            return built;
        }
        request.bodyFile = file;
        length = info.size();
    }
    // A body of any length makes a POST even when the method says "GET"; without a body, only the
    // exact text "POST" does.
    const bool post = length != 0 || settings.method == "POST";
    request.method = post ? Method::Post : Method::Get;
    // Bytes, not a form: the network layer would name one otherwise.
    if (post)
        request.contentType = "application/octet-stream";
    request.headers = buildRequestHeaders(settings, compressed);
    return built;
}

QList<std::pair<QByteArray, QByteArray>> KPVelaHTTPRequest::buildRequestHeaders(const Settings &settings, bool compressed)
{
    using Header = std::pair<QByteArray, QByteArray>;
    QList<Header> headers = settings.requestHeaders;
    // A User-Agent set by the caller wins over both the userAgent setting and the default. Header
    // names ignore case, so "user-agent" counts too.
    const bool hasUserAgent = std::any_of(headers.cbegin(), headers.cend(), [](const auto &header) {
        return header.first.compare("User-Agent", Qt::CaseInsensitive) == 0;
    });
    if (!hasUserAgent) {
        const QByteArray agent = settings.userAgent.isEmpty() ? defaultUserAgent() : settings.userAgent.toUtf8();
        if (!agent.isEmpty())
            headers.append(Header{"User-Agent", agent});
    }
    // Stat mode returns early and leaves out the other scheme's headers. Its two QQ-S headers are
    // sent whatever the compression and encryption flags say.
    if (settings.allowStatEncrypt) {
        headers.append(Header{"QQ-S-Encrypt", "zzpfat0"});
        headers.append(Header{"QQ-S-ZIP", "gzip"});
        // The network layer would otherwise ask for gzip on its own behalf.
        headers.append(Header{"Accept-Encoding", "identity"});
        return headers;
    }
    // Setting this header explicitly also keeps Qt from inflating the reply itself, so the gzip
    // bytes arrive as sent and Response::decoded can inflate them within its cap.
    headers.append(Header{"Accept-Encoding", settings.allowCompressedResponse ? QByteArray("gzip") : QByteArray("identity")});
    if (compressed)
        headers.append(Header{"Content-Encoding", "gzip"});
    if (settings.allowTeaEncryptedResponse)
        headers.append(Header{"Accept-Encrypt", "qencrypt"});
    if (settings.shouldTeaEncryptRequestBody)
        headers.append(Header{"Content-Encrypt", "qencrypt"});
    return headers;
}

// Without an application name there is no default, and the caller then adds no User-Agent. A
// missing version is written as 0, as in "Name 0 (model; system 10; en_US)".
QByteArray KPVelaHTTPRequest::defaultUserAgent()
{
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    if (name.isEmpty())
        return {};
    // A single arg() call with all six strings fills the markers in one pass, so a "%1" inside a
    // device name is not taken for a marker.
    return QStringLiteral("%1 %2 (%3; %4 %5; %6)")
        .arg(name, version.isEmpty() ? QStringLiteral("0") : version, QZ_DeviceInfo::phoneModel(), QSysInfo::productType(),
             QSysInfo::productVersion(), QLocale::system().name())
        .toUtf8();
}

QByteArray KPVelaHTTPRequest::responseHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : replyHeaders())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {
// Needed beside responseHeader, whose empty result can mean a missing header or one with an empty
// value. Only a missing standard header lets the partner's header decide.
bool hasHeader(const QList<QNetworkReply::RawHeaderPair> &headers, const QByteArray &name)
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}
} // namespace

bool KPVelaHTTPRequest::isResponseTeaEncrypted() const
{
    // The standard header decides when it is there, whatever the partner's says.
    if (hasHeader(replyHeaders(), "Content-Encrypt"))
        return contains(responseHeader("Content-Encrypt"), "qencrypt");
    return contains(responseHeader("QQ-S-Encrypt"), "zzpfat0");
}

// The standard header wins here as well: "Content-Encoding: identity" together with "QQ-S-ZIP:
// gzip" counts as not compressed.
bool KPVelaHTTPRequest::isResponseCompressed() const
{
    const QByteArray encoding = hasHeader(replyHeaders(), "Content-Encoding") ? responseHeader("Content-Encoding")
                                                                               : responseHeader("QQ-S-ZIP");
    return contains(encoding, "gzip");
}

// The key is copied into the Response so that decoding needs nothing from this object. Gzip that
// the settings did not allow is marked as not compressed, and decoded() then returns those bytes
// without inflating them.
QZ_HttpJob::Status KPVelaHTTPRequest::prepareResult(const QByteArray &body)
{
    if (request().streamed)
        return finishDownload();
    // Kept as it came: decrypting and inflating up to the cap is the reader's work, off this
    // callback's thread where the reply may be large.
    mResponse = Response{body, isResponseTeaEncrypted(), isResponseCompressed() && mSettings.allowCompressedResponse,
                         mSettings.teaKey};
    return {StatusCode::Success, {}};
}

// Decrypts first, then inflates. A failed decryption leaves data without a value, which skips the
// inflating and is returned as the failure.
std::optional<QByteArray> KPVelaHTTPRequest::Response::decoded() const
{
    std::optional<QByteArray> data = body;
    if (teaEncrypted)
        data = KPCrypt::decrypt(body, teaKey);
    if (data && compressed)
        data = KPGzip::inflate(*data);
    return data;
}

// Takes one piece of the download per call and answers Pending to go on; any other status here is
// an error.
QZ_HttpJob::Status KPVelaHTTPRequest::streamArrived(QNetworkReply *reply)
{
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status of 0 means that none is known and is let through. Any status outside 200 to 299
    // stops here, so an error page is not written to the file.
    if (http != 0 && (http < 200 || http >= 300))
        return {StatusCode::HttpError, QStringLiteral("HTTP status %1").arg(http)};
    if (!mDownload) {
        const QString destination = mSettings.downloadDestinationPath;
        QDir().mkpath(QFileInfo(destination).absolutePath());
        // The temporary file lies in the destination's own folder, so the final rename stays
        // within one file system.
        mDownload = std::make_unique<QTemporaryFile>(destination + QStringLiteral(".download-XXXXXX"));
        if (!mDownload->open())
            return {StatusCode::MalformedReply, QStringLiteral("no temporary file for the download")};
    }
    const QByteArray bytes = reply->readAll();
    // Counts the bytes as transferred, before any inflating, and is checked before the write.
    // Exactly 33,554,432 bytes still pass; one more fails.
    mDownloadedBytes += bytes.size();
    if (mDownloadedBytes > kMaxDownloadBytes)
        return {StatusCode::MalformedReply, QStringLiteral("download larger than %1 bytes").arg(kMaxDownloadBytes)};
    if (mDownload->write(bytes) != bytes.size())
        return {StatusCode::MalformedReply, QStringLiteral("the download could not be written")};
    return {StatusCode::Pending, {}};
}

// Ends in one of three ways: a gzip reply is inflated into the destination, a plain one stays in
// the temporary file when the settings keep it, or it is moved into place.
QZ_HttpJob::Status KPVelaHTTPRequest::finishDownload()
{
    // Flushed because inflating and moving work on the file by its path and need the buffered
    // bytes on disk.
    if (!mDownload || !mDownload->flush())
        return {StatusCode::MalformedReply, QStringLiteral("nothing was downloaded")};
    const QString temporary = mDownload->fileName();
    const QString destination = mSettings.downloadDestinationPath;
    mDownload->close();
    if (isResponseCompressed() && mSettings.allowCompressedResponse) {
        QString error;
        QFile::remove(destination);
        if (!KPGzip::inflateFile(temporary, destination, KPGzip::kMaxInflatedBytes, &error)) {
            // A failed run may leave part of the output, which must not stay under the
            // destination's name.
            QFile::remove(destination);
            return {StatusCode::MalformedReply, error};
        }
        // Here the kept file is the compressed original, and it exists beside the inflated
        // destination.
        if (!mSettings.needsRemoveTemporaryFileAfterDownload) {
            mDownload->setAutoRemove(false);
            mKeptTemporaryPath = temporary;
        }
        return {StatusCode::Success, {}};
    }
    // In this case nothing is written to the destination; the caller finds the download through
    // temporaryFileDownloadPath().
    if (!mSettings.needsRemoveTemporaryFileAfterDownload) {
        mDownload->setAutoRemove(false);
        mKeptTemporaryPath = temporary;
        return {StatusCode::Success, {}};
    }
    // The rename below does not replace an existing file, so an older download has to go first.
    QFile::remove(destination);
    if (!mDownload->rename(destination))
        return {StatusCode::MalformedReply, QStringLiteral("Failed to move file from '%1' to '%2'").arg(temporary, destination)};
    // The object still owns the file under its new name, and with auto-removal on it would delete
    // the finished download along with this request.
    mDownload->setAutoRemove(false);
    return {StatusCode::Success, {}};
}
