#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

#include <optional>

class BTTingImageRequest;

// Why a picture request failed: the loader's network domain with a code (100: the bytes are no
// picture), or the transfer's own failure.
struct BTImageError {
    static inline const QString kNetworkErrorDomain = QStringLiteral("QZWebImageNetworkErrorDomain");
    static constexpr int kNotAPicture = 100;
    static constexpr int kTransferFailed = -1;

    QString domain = kNetworkErrorDomain;
    int code = 0;
    QString message{};
};

// Turns what a picture request received into its picture: a picture as it is, bytes decoded
// within the cache's limits and, when they came from the network, kept in the cache under the
// request's address.
class BTURLImageResponse {
public:
    std::optional<BTImageError> request(BTTingImageRequest *request, const QVariant &data);
    QImage image() const { return mImage; }

private:
    QImage mImage;
};
