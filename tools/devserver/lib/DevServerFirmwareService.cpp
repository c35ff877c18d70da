/*
 * Serves firmware checks and downloads from tables in memory that offer() and serveFile() fill. A
 * request is recorded, then tried as a check, as a known file and by the other words' handler; if
 * none takes it, handleRequest() returns false and the base class calls missingHandler(). File
 * URLs contain the listening port, so start() must have succeeded before a check reply can carry a
 * usable one.
 */
#include "DevServerFirmwareService.h"

#include "DevServerCertificates.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {
const QString kCheckPath = QStringLiteral("/drovel-tms/bluetoothUpdate");
const QString kFilePrefix = QStringLiteral("/firmware/");

// Header names compare without regard to case, as HTTP requires; the first match wins.
QByteArray headerOf(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}
} // namespace

DevServerFirmwareService::DevServerFirmwareService(QObject *parent) : QAbstractHttpServer(parent)
{
    serveFile(QStringLiteral("VQ71_BT_F2.hex"), intelHex(vq71Image()));
    offer(QStringLiteral("vq71"), QStringLiteral("F2"), QStringLiteral("VQ71_BT_F2.hex"));
}

bool DevServerFirmwareService::start(const QHostAddress &address)
{
    const DevServerCertificates &certificates = DevServerCertificates::shared();
    sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
    // Port 0 lets the system choose a free port, and listen() returns 0 on failure.
    mPort = listen(address, 0);
    return mPort != 0;
}

QString DevServerFirmwareService::fileUrl(const QString &name) const
{
    return QStringLiteral("https://127.0.0.1:%1%2%3").arg(mPort).arg(kFilePrefix, name);
}

void DevServerFirmwareService::offer(const QString &productId, const QString &version, const QString &name)
{
    // Lower case here matches the lookup in checkReply(); a second offer for the same model
    // replaces the first.
    mOffers.insert(productId.toLower(), Offer{version, name});
}

void DevServerFirmwareService::serveFile(const QString &name, const QByteArray &bytes)
{
    mFiles.insert(name, bytes);
}

namespace {
// One record line: length, 16-bit address, type, data, checksum.
QByteArray hexRecord(quint8 type, quint16 address, const QByteArray &data)
{
    QByteArray record;
    record.append(char(data.size())).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
    record.append(data);
    unsigned sum = 0;
    for (char byte : record)
        sum += static_cast<unsigned char>(byte);
    // The checksum brings the sum of the record's bytes to 0 modulo 256. The end record 00 00 00
    // 01 sums to 1 and gets FF, hence ":00000001FF"; the outer mask turns 0x100 into 0 when the
    // sum's low byte is already 0.
    record.append(char((0x100 - (sum & 0xFF)) & 0xFF));
    return ':' + record.toHex().toUpper() + "\r\n";
}
} // namespace

QByteArray DevServerFirmwareService::vq71Image()
{
    // Enough packets that a transfer shows its progress, few enough that it ends in seconds.
    QByteArray image;
    // The values run 3, 10, 17 and wrap at 256; as 7 is odd, 256 successive bytes are all
    // different, so a lost or shifted packet shows.
    for (int i = 0; i < 6000; ++i)
        image.append(char(i * 7 + 3));
    return image;
}

QByteArray DevServerFirmwareService::intelHex(const QByteArray &data)
{
    QByteArray hex;
    // A data record addresses 64 KiB; past that an extended linear address record names the upper
    // half of the address. Records of 16 bytes never straddle a 64 KiB boundary.
    for (qsizetype at = 0; at < data.size(); at += 16) {
        const auto upper = quint16(at >> 16);
        // At offset 0x10000 upper becomes 1 and a record with data 00 01 goes out before the data
        // record, whose own address restarts at 0. The first 64 KiB need none.
        if (upper != 0 && (at & 0xFFFF) == 0)
            hex += hexRecord(0x04, 0, QByteArray(1, char(upper >> 8)) + char(upper & 0xFF));
        hex += hexRecord(0x00, quint16(at & 0xFFFF), data.mid(at, 16));
    }
    return hex + hexRecord(0x01, 0, {});
}

QByteArray DevServerFirmwareService::checkReply(const QUrlQuery &query) const
{
    const auto offer = mOffers.constFind(query.queryItemValue(QStringLiteral("trackerType"), QUrl::FullyDecoded).toLower());
    QJsonObject data;
    // Any difference counts, not just a newer version: with "F2" offered, "F3" or a missing
    // btVersion gets the URL too. The version's case matters, unlike the model's.
    if (offer != mOffers.constEnd() && offer->version != query.queryItemValue(QStringLiteral("btVersion"), QUrl::FullyDecoded))
        data.insert(QStringLiteral("btFileUrl"), fileUrl(offer->name));
    return QJsonDocument(QJsonObject{{"error", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

bool DevServerFirmwareService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    const QByteArray range = headerOf(request, "Range");
    // Recorded before any dispatch, so requests that end in 404 are listed too.
    mReceived.append(Received{path, QUrlQuery(request.url()), range});
    if (path == kCheckPath) {
        // A scripted body is used once, in the order queued, and whatever the query asks.
        const QByteArray body = mScripted.isEmpty() ? checkReply(QUrlQuery(request.url())) : mScripted.dequeue();
        makeResponder(request, socket).write(body, "application/json");
        return true;
    }
    // An unknown file name is not refused here but falls through to the other words.
    if (path.startsWith(kFilePrefix) && mFiles.contains(path.mid(kFilePrefix.size()))) {
        serveDownload(request, socket, path.mid(kFilePrefix.size()), range);
        return true;
    }
    if (mOtherWords) {
        if (const std::optional<QHttpServerResponse> response = mOtherWords(request)) {
            response->write(makeResponder(request, socket));
            return true;
        }
    }
    return false;
}

void DevServerFirmwareService::serveDownload(const QHttpServerRequest &request, QTcpSocket *socket, const QString &name,
                                             const QByteArray &range)
{
    const QByteArray whole = mFiles.value(name);
    qint64 first = 0;
    // Only the open form "bytes=100-" is honoured; a missing header or another form, such as
    // "bytes=0-99", leaves first at 0 and gets the whole file with 200.
    static const QRegularExpression fromByte(QStringLiteral("^bytes=(\\d+)-$"));
    const auto match = fromByte.match(QString::fromLatin1(range));
    if (match.hasMatch())
        first = match.captured(1).toLongLong();
    // For a file of 100 bytes, 100 is refused, while 99 gets one byte with "99-99/100". The test
    // for first > 0 lets an empty file still be served with 200.
    if (first >= whole.size() && first > 0) {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::RequestRangeNotSatisfiable);
        return;
    }
    const QByteArray body = whole.mid(first);
    QByteArray head = first > 0 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (first > 0)
        head += "Content-Range: bytes " + QByteArray::number(first) + "-" + QByteArray::number(whole.size() - 1) + "/"
                + QByteArray::number(whole.size()) + "\r\n";
    // A cut of 0 sends the headers alone; -1 means no cut. A 416 returns earlier and so leaves the
    // cut for the next download.
    if (mCutAfter >= 0) {
        // The headers promise the whole image; the connection ends after the first bytes.
        socket->write(head + "Connection: close\r\n\r\n" + body.left(mCutAfter));
        mCutAfter = -1;
        // disconnectFromHost() sends what is still buffered before it closes, so the client does
        // get the bytes up to the cut.
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + "\r\n" + body);
}

void DevServerFirmwareService::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
