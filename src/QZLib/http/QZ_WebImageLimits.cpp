/*
 * Decodes through a short-lived bounded decoder that applies only formats and maxSide.
 */
#include "QZ_WebImageLimits.h"

QImage QZ_WebImageLimits::decode(const QByteArray &bytes) const
{
    return QZ_BoundedImageDecoder(QStringLiteral("web"), formats, maxSide).decode(bytes);
}
