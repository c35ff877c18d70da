#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The story module's picture helpers. A picture's orientation is the transformation its file
// asks for (as QImageReader::transformation() reads it); pictures keep their device pixel ratio.
namespace BTCategories {

// A picture of the size (scale 1) filled with the colour.
QImage imageWithColorAndSize(const QColor &color, const QSize &size);
// The picture drawn upright; an upright one comes back as the very same picture.
QImage fixImageOrientation(const QImage &image, QImageIOHandler::Transformations orientation);

// The image-effects blur: three box passes sized for the radius (in points, times the picture's
// scale), the colours' saturation scaled by the factor, drawn over the picture, then the tint
// laid over the whole.
QImage applyBlurWithRadius(const QImage &image, double blurRadius, const QColor &tint, double saturationDeltaFactor);
// Radius 10, a white tint at 0.01, saturation 0.9.
QImage applyMyBlurEffect(const QImage &image);
// The same on the rectangle alone (clipped to the picture); the rest stays as it was.
QImage applyMyBlurEffectAtFrame(const QImage &image, const QRect &frame);

// The largest centred square of the picture's pixels.
QImage cropImageAtCenter(const QImage &image);
// Upright first, then the pixel rectangle.
QImage cropImage(const QImage &image, QImageIOHandler::Transformations orientation, const QRect &rect);
// An opaque picture of the size at the scale, with the picture drawn centred at its own size.
QImage createImageWithoutScale(const QImage &image, const QSize &size, double scale);
// Upright, then the centred square; its JPEG at quality 0.3.
QImage generateSquareImage(const QImage &image, QImageIOHandler::Transformations orientation);
QByteArray generateSquareData(const QImage &image, QImageIOHandler::Transformations orientation);

// "0xRRGGBBAA" of the colour, each part times 255, truncated.
QString stringValue(const QColor &color);
// Red, green and blue each a whole number below 255, over 255; opaque.
QColor randomColor();
// The view drawn into a picture of its size.
QImage screenImage(QWidget *view);
// The key window's screen in pixels.
QSize pixel();
// The high-density file of the path for the key window's screen.
QString filePathHD(const QString &path);

} // namespace BTCategories
