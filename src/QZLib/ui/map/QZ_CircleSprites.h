#pragma once

#include <QCache>
#include <QColor>
#include <QImage>

// Accuracy circles as ready-made pictures: each radius (in whole points) and colouring is drawn
// antialiased once and then only copied, so that a map with many circles repaints in a blit each.
// Bounded by bytes; a circle too large to be worth keeping is not made (the caller draws it).
class QZ_CircleSprites {
public:
    static constexpr int kLargestRadius = 256;
    static constexpr qsizetype kCacheBytes = 8 * 1024 * 1024;

    QZ_CircleSprites() { mCache.setMaxCost(kCacheBytes); }

    // The picture of the circle, its centre in its middle; null when the radius is out of range.
    QImage sprite(int radius, const QColor &fill, const QColor &stroke, double strokeWidth);

private:
    struct Key {
        int radius;
        QRgb fill;
        QRgb stroke;
        int strokeTenths;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.radius, key.fill, key.stroke, key.strokeTenths);
        }
    };
    QCache<Key, QImage> mCache;
};
