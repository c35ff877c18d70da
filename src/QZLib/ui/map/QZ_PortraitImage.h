#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Image operations of the pins: the round portrait with its ring, a one-colour image, and two
// images drawn into one canvas. Sizes are in points; images carry the screen's scale.
class QZ_PortraitImage {
public:
    // The icon (by name when one is given, else the image) clipped to a disc of the size (its own
    // size when the size is empty) inside a ring of the width, the ring drawn with the named image
    // or else the colour. A null image without an icon.
    static QImage imageWithIconName(const QString &iconName, const QImage &iconImage, const QString &borderName,
                                    const QColor &borderColor, float borderWidth, const QSizeF &showImageSize);
    // A 1 × 1 point image of the colour.
    static QImage createImageWithColor(const QColor &color);
    // The first image in the first rectangle, the second in the second, on a transparent canvas.
    static QImage combine(const QImage &image1, const QImage &image2, const QRectF &rect1, const QRectF &rect2,
                          const QSizeF &paintSize);
    // One of the application's images by name, at the screen's scale; null when missing.
    static QImage named(const QString &name);
    static QImage canvas(const QSizeF &points);
};
