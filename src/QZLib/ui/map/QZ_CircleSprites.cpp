/*
 * Draws filled and outlined circles once and serves repeats from a cache keyed by what affects the
 * look. The cache owns its images and may drop them as new ones come in, so callers get a QImage
 * of their own that shares the pixels.
 */
#include "QZ_CircleSprites.h"

#include <QPainter>
#include <cmath>

QImage QZ_CircleSprites::sprite(int radius, const QColor &fill, const QColor &stroke, double strokeWidth)
{
    if (radius < 1 || radius > kLargestRadius)
        return {};
    const bool stroked = stroke.isValid() && strokeWidth > 0;
    // Without an outline its colour and width are both 0, so such circles share one entry. Widths
    // count in tenths: 1.52 and 1.5 both give 15.
    const Key key{radius, fill.isValid() ? fill.rgba() : 0, stroked ? stroke.rgba() : 0,
                  stroked ? int(std::lround(strokeWidth * 10)) : 0};
    if (const QImage *cached = mCache.object(key))
        return *cached;
    // Room for half the pen outside the circle and a point of antialiasing.
    const int margin = int(std::ceil((stroked ? strokeWidth : 0) / 2)) + 1;
    // Radius 10 with a pen of 3 has a margin of 2 + 1, so a side of 26.
    const int side = 2 * (radius + margin);
    auto *image = new QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::transparent);
    {
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(stroked ? QPen(stroke, strokeWidth) : QPen(Qt::NoPen));
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
    }
    // Taken before the insert, which hands the image over to the cache and may delete it.
    const QImage copy = *image;
    mCache.insert(key, image, image->sizeInBytes());
    return copy;
}
