#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerResponse>
#include <QList>
#include <QQueue>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>

// The TMS service's Bluetooth firmware check and the firmware image downloads, over TLS with the
// shared test CA, on a loopback port of their own:
//   GET /drovel-tms/bluetoothUpdate?trackerType&trackerSoftVersion&btVersion
//       {"error":0,"data":{"btFileUrl":"https://127.0.0.1:<port>/firmware/<name>"}} when an image
//       is offered for the model in another version than the watch's, else {"error":0,"data":{}}
//   GET /firmware/<name>   the image; "Range: bytes=<first>-" gets 206 with Content-Range, a first
//       byte at or past the end 416
// The vq71 is offered "VQ71_BT_F2.hex" (firmware "F2"), a small Intel-hex image of vq71Image(). Tests script the
// next check replies byte for byte, serve other files, and cut the next download after some bytes
// (the headers announce the whole length; the connection then closes). Every request is recorded.
//
//   DevServerFirmwareService service; service.start(QHostAddress::LocalHost);
//   service.scriptCheckReply(R"({"error":1})");
//   service.serveFile("w.bin", bytes); service.cutNextDownloadAfter(100);
class DevServerFirmwareService : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Received {
        QString path;
        QUrlQuery query;
        QByteArray range; // the "Range" header, empty when none
    };

    // The TMS role's other words (the launch splash) come from another service: it answers a
    // request it knows, or nothing.
    using OtherWords = std::function<std::optional<QHttpServerResponse>(const QHttpServerRequest &)>;

    explicit DevServerFirmwareService(QObject *parent = nullptr);

    void setOtherWords(OtherWords otherWords) { mOtherWords = std::move(otherWords); }

    bool start(const QHostAddress &address);
    quint16 port() const { return mPort; }
    // "https://127.0.0.1:<port>/firmware/<name>"
    QString fileUrl(const QString &name) const;

    // The check answers the model (lower case) with the image of this version and name.
    void offer(const QString &productId, const QString &version, const QString &name);
    void serveFile(const QString &name, const QByteArray &bytes);
    QByteArray file(const QString &name) const { return mFiles.value(name); }
    // The next check gets this body instead of its answer.
    void scriptCheckReply(const QByteArray &body) { mScripted.enqueue(body); }
    void cutNextDownloadAfter(qint64 bytes) { mCutAfter = bytes; }

    const QList<Received> &received() const { return mReceived; }
    void clearReceived() { mReceived.clear(); }

    // A valid Intel-hex image of the bytes from address 0: data records, an extended linear address
    // record at each further 64 KiB, then the end-of-file record.
    static QByteArray intelHex(const QByteArray &data);
    // The binary the vq71's offered image holds: what its boot loader expects to receive.
    static QByteArray vq71Image();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Offer {
        QString version;
        QString name;
    };
    QByteArray checkReply(const QUrlQuery &query) const;
    void serveDownload(const QHttpServerRequest &request, QTcpSocket *socket, const QString &name, const QByteArray &range);

    quint16 mPort = 0;
    QHash<QString, Offer> mOffers;
    QHash<QString, QByteArray> mFiles;
    QQueue<QByteArray> mScripted;
    qint64 mCutAfter = -1;
    QList<Received> mReceived;
    OtherWords mOtherWords;
};
