/*
 * Downloads one map tile as an HTTP job and accepts it only if it decodes as a small image. The
 * address and the byte cap are fixed at construction; prepareResult() passes the body to
 * decodeTile() and keeps both the picture and the bytes it came from.
 */
#include "QZ_MapTileDownload.h"

#include <QBuffer>
#include <QImageReader>

namespace {
QZ_HttpJob::Request tileRequest(const QUrl &url)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("map tiles");
    request.url = url;
    request.maxReplyBytes = QZ_MapTileDownload::kMaxTileBytes;
    request.timeoutMsecs = 30 * 1000;
    return request;
}
} // namespace

QZ_MapTileDownload::QZ_MapTileDownload(const QZ_MapTileKey &key, const QString &urlTemplate, QObject *parent)
    : QZ_HttpJob(tileRequest(tileUrl(urlTemplate, key)), parent), mKey(key)
{
}

QUrl QZ_MapTileDownload::tileUrl(const QString &urlTemplate, const QZ_MapTileKey &key)
{
    if (urlTemplate.isEmpty())
        return {};
    QString url = urlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(key.zoom));
    url.replace(QLatin1String("{x}"), QString::number(key.x));
    url.replace(QLatin1String("{y}"), QString::number(key.y));
    return QUrl(url);
}

QImage QZ_MapTileDownload::decodeTile(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Megabytes: a 512 × 512 ARGB tile needs one.
    reader.setAllocationLimit(2);
    // The size is asked for before any pixels are decoded, so an oversized picture is turned down
    // without the cost of reading it. An image whose size the reader cannot tell is turned down
    // too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxTileSide || size.height() > kMaxTileSide)
        return {};
    return reader.read();
}

QZ_HttpJob::Status QZ_MapTileDownload::prepareResult(const QByteArray &body)
{
    mImage = decodeTile(body);
    if (mImage.isNull())
        return {StatusCode::MalformedReply, QStringLiteral("the tile is not a small image")};
    // Kept only after a successful decode, so bytes() stays empty for a reply that is not a usable
    // tile.
    mBytes = body;
    return {StatusCode::Success, {}};
}
