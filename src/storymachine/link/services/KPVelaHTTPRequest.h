#pragma once

#include "QZ_HttpJob.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <QUrl>

#include <memory>
#include <optional>

// The story module's HTTP channel: a request whose body can be gzip-compressed and then
// TEA-encrypted, announced either by the partner's "stat" headers or by the four standard ones,
// whose reply is decrypted when its headers say so and then inflated (within a cap), and whose
// download goes through a temporary file that is moved, or inflated, into place at the end.
class KPVelaHTTPRequest : public QZ_HttpJob {
    Q_OBJECT
public:
    // What a request is made of; a copy (copyWithZone) keeps the client's part only.
    struct Settings {
        QUrl url{};
        QByteArray method = "GET";
        QByteArray postBody{};             // the body held in memory
        QString postBodyFilePath{};        // or the body in a file (never encrypted)
        QByteArray teaKey{};               // 16 bytes
        bool shouldCompressRequestBody = false;
        bool shouldTeaEncryptRequestBody = false;
        bool allowTeaEncryptedResponse = true;
        bool allowStatEncrypt = false;
        bool allowCompressedResponse = true;
        bool needsRemoveTemporaryFileAfterDownload = true;
        QString downloadDestinationPath{};  // set: the reply goes to this file
        QString userAgent{};
        qint64 timeOutSeconds = 10;
        int numberOfTimesToRetryOnTimeout = 0;
        QList<std::pair<QByteArray, QByteArray>> requestHeaders{}; // set by the caller, sent first
    };

    static constexpr qint64 kMaxDownloadBytes = 32LL * 1024 * 1024;
    static inline const QString kRole = QStringLiteral("story");

    explicit KPVelaHTTPRequest(Settings settings, QObject *parent = nullptr);

    const Settings &settings() const { return mSettings; }
    // The headers the request goes out with, in order (the network layer adds Host and
    // Content-Length).
    QList<std::pair<QByteArray, QByteArray>> builtHeaders() const { return request().headers; }

    // A new request for the same address with the client's settings; the key, both encryption
    // flags and the stat mode start over as a new request's.
    std::unique_ptr<KPVelaHTTPRequest> copyWithZone(QObject *parent = nullptr) const;
    // The same request again, on the body already built, after a time-out; none when no retry is left.
    std::unique_ptr<KPVelaHTTPRequest> retryAfterTimeout(QObject *parent = nullptr) const;
    int retriesLeft() const { return mRetriesLeft; }

    // A reply body as it came, with what it takes to read it: a value that any thread may decode,
    // so that a large reply is decrypted and inflated away from the main thread.
    struct Response {
        QByteArray body;
        bool teaEncrypted = false;
        bool compressed = false; // and inflating it was asked for
        QByteArray teaKey;

        // The body decrypted and inflated; none when it fails to decrypt or inflate.
        std::optional<QByteArray> decoded() const;
    };

    // After the end: whether the reply announced encryption / compression.
    bool isResponseTeaEncrypted() const;
    bool isResponseCompressed() const;
    // The reply body as it came; none before the end and for a download into a file.
    const std::optional<Response> &response() const { return mResponse; }
    // The reply body decoded on the spot (a small reply); none when there is none or it fails to
    // decrypt or inflate.
    std::optional<QByteArray> responseData() const { return mResponse ? mResponse->decoded() : std::nullopt; }
    // Where a download stays when it is not moved into place.
    QString temporaryFileDownloadPath() const { return mKeptTemporaryPath; }

    // A header of the reply by name, case-insensitive; the first one that came.
    QByteArray responseHeader(const QByteArray &name) const;

protected:
    Status prepareResult(const QByteArray &body) override;
    Status streamArrived(QNetworkReply *reply) override;

private:
    struct Built {
        Request request;
        QString failure;
        std::shared_ptr<QTemporaryFile> compressedBodyFile;
    };
    KPVelaHTTPRequest(Settings settings, Built built, int retriesLeft, QObject *parent);
    static Built buildRequest(const Settings &settings);
    static QList<std::pair<QByteArray, QByteArray>> buildRequestHeaders(const Settings &settings, bool compressed);
    static QByteArray defaultUserAgent();
    Status finishDownload();

    Settings mSettings;
    Built mBuilt;
    int mRetriesLeft = 0;
    std::optional<Response> mResponse;
    std::unique_ptr<QTemporaryFile> mDownload;
    qint64 mDownloadedBytes = 0;
    QString mKeptTemporaryPath;
};
