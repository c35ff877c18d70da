/*
 * Downloads one AMR voice into a temporary file that gets its final name only after the body has
 * been received and checked. streamArrived tests the status and the announced length once, then
 * passes each chunk to writeArrived, which limits the size, compares the first bytes with the AMR
 * mark and appends. prepareResult closes and renames the file. An open mTemp is the sign of an
 * unfinished download, and finishing and the destructor remove the file by it.
 */
#include "QZ_WishVoiceDownload.h"

#include "QZ_KeptFile.h"

#include <QDir>
#include <QNetworkReply>
#include <QRegularExpression>
#include <cmath>

const QByteArray QZ_WishVoiceDownload::kAmrMagic = QByteArrayLiteral("#!AMR\n");

namespace {
// The name is the same for every download, so those into one folder must run one after another.
const QString kTempName = QStringLiteral("temp.amr");
constexpr int kMaxIdDigits = 18; // within 64 bits
// From here on a double no longer holds every whole number, and two ids could end up with one file
// name.
constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53

QZ_HttpJob::Request downloadOf(const QUrl &url)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("wish voice");
    request.url = url;
    request.streamed = true;
    // Asks for the body without compression, so that the announced length and the first bytes are
    // those of the voice itself.
    request.headers = {{"Accept-Encoding", "identity"}};
    return request;
}
} // namespace

// Gives the file name for a wish id, or none when the id is not a whole, non-negative number. The
// name is made of digits alone, so it cannot bring a path separator into amrPath.
std::optional<QString> QZ_WishVoiceDownload::baseNameOf(const QVariant &wishId)
{
    if (wishId.typeId() == QMetaType::QString) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,%1}$").arg(kMaxIdDigits));
        const QString text = wishId.toString();
        if (!digits.match(text).hasMatch())
            return std::nullopt;
        // Going through a number drops leading zeros, so "007" and 7 both give "7".
        return QString::number(text.toLongLong());
    }
    switch (wishId.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (wishId.toLongLong() < 0)
            return std::nullopt;
        return QString::number(wishId.toLongLong());
    case QMetaType::Double: {
        const double value = wishId.toDouble();
        if (!std::isfinite(value) || value < 0 || value >= kLargestExactInteger || std::floor(value) != value)
            return std::nullopt;
        return QString::number(qint64(value));
    }
    default: return std::nullopt;
    }
}

QUrl QZ_WishVoiceDownload::addressOf(const QString &imageServerUrl, const QString &wishesUrl)
{
    // Slashes are stripped on both sides so that exactly one joins the parts: a base ending in "/"
    // and the path "/a/b.amr" meet as "/a/b.amr".
    QString base = imageServerUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString path = wishesUrl;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // StrictMode gives an invalid QUrl for a malformed address instead of correcting it.
    return QUrl(base + QLatin1Char('/') + path, QUrl::StrictMode);
}

QZ_WishVoiceDownload::QZ_WishVoiceDownload(const QUrl &url, const QString &folder, const QString &baseName, QObject *parent)
    : QZ_HttpJob(downloadOf(url), parent), mFolder(folder), mBaseName(baseName), mTemp(QDir(folder).filePath(kTempName))
{
}

QZ_WishVoiceDownload::~QZ_WishVoiceDownload()
{
    // A download cut short leaves nothing behind.
    if (mTemp.isOpen()) {
        mTemp.close();
        mTemp.remove();
    }
}

QString QZ_WishVoiceDownload::amrPath() const
{
    return QDir(mFolder).filePath(mBaseName + QStringLiteral(".amr"));
}

QZ_HttpJob::Status QZ_WishVoiceDownload::streamArrived(QNetworkReply *reply)
{
    if (!mBegun) {
        // Without a status there is nothing to judge yet; mBegun stays false and the checks run on
        // a later call.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isNull())
            return {StatusCode::Pending, {}};
        mBegun = true;
        // Anything but the file itself (an error page, a partial answer) is not kept.
        if (status.toInt() != 200)
            return {StatusCode::HttpError, QStringLiteral("HTTP %1").arg(status.toInt())};
        // An announced length over the limit fails before the file is opened. The header may be
        // absent, so writeArrived counts the real bytes as well.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxVoiceBytes)
            return {StatusCode::MalformedReply, QStringLiteral("the voice is larger than %1 bytes").arg(kMaxVoiceBytes)};
        if (!mTemp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {StatusCode::MalformedReply, QStringLiteral("the temporary file cannot be written")};
    }
    return writeArrived(reply->readAll());
}

QZ_HttpJob::Status QZ_WishVoiceDownload::writeArrived(const QByteArray &bytes)
{
    if (mTemp.size() + bytes.size() > kMaxVoiceBytes)
        return {StatusCode::MalformedReply, QStringLiteral("the voice is larger than %1 bytes").arg(kMaxVoiceBytes)};
    // The mark may arrive split: "#!A" passes as a prefix, and up to three more bytes are taken
    // from the next chunk. A wrong byte fails before its chunk is written.
    if (mHead.size() < kAmrMagic.size()) {
        mHead += bytes.left(kAmrMagic.size() - mHead.size());
        if (!kAmrMagic.startsWith(mHead))
            return {StatusCode::MalformedReply, QStringLiteral("the body is no AMR file")};
    }
    if (!QZ_KeptFile::append(mTemp, bytes))
        return {StatusCode::MalformedReply, QStringLiteral("the temporary file cannot be written")};
    return {StatusCode::Pending, {}};
}

QZ_HttpJob::Status QZ_WishVoiceDownload::prepareResult(const QByteArray &)
{
    // A body shorter than the mark passes the prefix test in writeArrived, so the full mark is
    // required here. The body itself is already in the file, which is why the argument is not
    // used.
    if (!mTemp.isOpen() || mHead != kAmrMagic)
        return {StatusCode::MalformedReply, QStringLiteral("the body is no AMR file")};
    // Flushing before the close brings out a late write error, such as a full disk, while the file
    // is still open for the cleanup.
    if (!mTemp.flush())
        return {StatusCode::MalformedReply, QStringLiteral("the temporary file cannot be written")};
    // Once closed, the file is passed over by finishing and the destructor, so a failed rename has
    // to remove it here.
    mTemp.close();
    // QFile::rename does not overwrite, so an earlier file of the same name has to go first.
    QFile::remove(amrPath());
    if (!mTemp.rename(amrPath())) {
        mTemp.remove();
        return {StatusCode::MalformedReply, QStringLiteral("the voice file cannot be written")};
    }
    return {StatusCode::Success, {}};
}

void QZ_WishVoiceDownload::finishing()
{
    // Whatever did not become the voice file goes.
    if (mTemp.isOpen()) {
        mTemp.close();
        mTemp.remove();
    }
}
