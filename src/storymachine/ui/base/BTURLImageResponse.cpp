/*
 * Runs once per received answer and reports failure through its return value: an empty optional
 * means no error, and the picture is then read with image().
 */
#include "BTURLImageResponse.h"

#include "BTTingImageRequest.h"
#include "QZ_WebImageCache.h"

std::optional<BTImageError> BTURLImageResponse::request(BTTingImageRequest *request, const QVariant &data)
{
    if (data.typeId() == QMetaType::QImage) {
        mImage = data.value<QImage>();
        return std::nullopt;
    }
    // Data of any other type is no error either: image() keeps what it held before, a null image
    // if nothing was ever decoded.
    if (data.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = data.toByteArray();
    const QZ_WebImageCache cache = QZ_WebImageCache::shared();
    // Decoded under the loader's limits: a body that is no picture, or one too large, is refused.
    const QImage image = cache.limits().decode(bytes);
    if (image.isNull())
        return BTImageError{BTImageError::kNetworkErrorDomain, BTImageError::kNotAPicture,
                            QStringLiteral("the reply is not a picture")};
    // Reached only after a successful decode, so an undecodable body never enters the cache. Bytes
    // that came from the cache are not written back, and a null request skips storing.
    if (request && !request->respondedFromCache())
        cache.store(request->urlPath(), bytes);
    mImage = image;
    return std::nullopt;
}
