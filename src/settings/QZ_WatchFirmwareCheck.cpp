/*
 * Builds the firmware query for one watch and turns the reply into an error number, an image
 * address and a digest. The constructor hands the finished request to the base job, and
 * prepareResult() later reads the body in steps, each of which can end with its own status.
 * Success alone does not mean there is an update: imageUrl() stays empty when the service offers
 * none.
 */
#include "QZ_WatchFirmwareCheck.h"

#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_WatchFirmwareImage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QZ_HttpJob::Request checkOf(const QVariantMap &device)
{
    // This runs before the base class is constructed, which works because checkUrl() is static and
    // needs only the device map.
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("firmware check");
    request.url = QZ_WatchFirmwareCheck::checkUrl(device);
    return request;
}

QByteArray encoded(const QString &value)
{
    // Encodes reserved characters as well, so a value such as "a&b" becomes "a%26b" and cannot
    // split the query into another parameter.
    return QUrl::toPercentEncoding(value);
}
} // namespace

QZ_WatchFirmwareCheck::QZ_WatchFirmwareCheck(const QVariantMap &device, QObject *parent)
    : QZ_HttpJob(checkOf(device), parent)
{
}

QUrl QZ_WatchFirmwareCheck::checkUrl(const QVariantMap &device)
{
    const QString tms = QZ_HttpEngine::getHttpTmsUrl();
    // Without a service address the result is an empty URL, not a bare path.
    if (tms.isEmpty())
        return {};
    QUrl url(tms + QStringLiteral("/bluetoothUpdate"));
    const QByteArray query = "trackerType=" + encoded(device.value(QStringLiteral("productId")).toString())
                             + "&trackerSoftVersion=" + QByteArray::number(QZ_GlobalData::getDeviceSVerNum(device))
                             + "&btVersion=" + encoded(device.value(QStringLiteral("fVer")).toString());
    url.setQuery(QString::fromLatin1(query));
    return url;
}

QZ_HttpJob::Status QZ_WatchFirmwareCheck::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
    const QJsonValue error = document.object().value(QStringLiteral("error"));
    // A missing "error" and a quoted "0" both end here.
    if (!error.isDouble())
        return {StatusCode::MalformedReply, QStringLiteral("\"error\" is not a number")};
    // A number that is not whole, such as 0.5, becomes -1 and so counts as a failure; the message
    // below still shows the number as received.
    mError = error.toInt(-1);
    if (mError != 0)
        return {StatusCode::ServiceError, QStringLiteral("the service answered error %1").arg(error.toDouble())};
    // A missing "data" reads as an empty object, which leads to the empty address and the
    // up-to-date answer.
    const QJsonObject data = document.object().value(QStringLiteral("data")).toObject();
    const QString address = data.value(QStringLiteral("btFileUrl")).toString();
    if (address.isEmpty())
        return {StatusCode::Success, {}};
    mImageUrl = QUrl(address, QUrl::StrictMode);
    // The image travels only over verified TLS.
    if (!mImageUrl.isValid() || mImageUrl.scheme() != QLatin1String("https") || mImageUrl.host().isEmpty())
        return {StatusCode::MalformedReply, QStringLiteral("the image address is not an https address")};
    const QJsonValue digest = data.value(QStringLiteral("btFileSha256"));
    // Only an absent key may skip the test. A null or a non-string value is present and has to
    // pass isDigest() like any other.
    if (!digest.isUndefined()) {
        if (!QZ_WatchFirmwareImage::isDigest(digest.toString()))
            return {StatusCode::MalformedReply, QStringLiteral("\"btFileSha256\" is not a SHA-256 digest")};
        mDigest = digest.toString();
    }
    return {StatusCode::Success, {}};
}
