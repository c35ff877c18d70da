#include "QZ_WebImageLimits.h"

#include <QBuffer>
#include <QImageReader>

QImage QZ_WebImageLimits::decode(const QByteArray &bytes) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMB);
    if (maxSide > 0) {
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
            return {};
    }
    return reader.read();
}
