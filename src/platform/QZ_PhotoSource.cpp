#include "QZ_PhotoSource.h"

#include <QImageReader>

QZ_PhotoSource::Answer QZ_PhotoSource::readImageFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Decoding at a smaller size keeps a huge photo from being held whole in memory.
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
    Answer answer;
    answer.image = reader.read();
    if (answer.image.isNull())
        answer.refusal = reader.errorString();
    return answer;
}
