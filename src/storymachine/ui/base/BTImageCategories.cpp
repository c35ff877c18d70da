/*
 * Makes and alters pictures in memory: solid fills, upright turns, crops, a blur and a small JPEG,
 * with a few colour and screen lookups beside them. The blur is the long path: a premultiplied
 * copy goes through boxRows and boxColumns three times, then through saturate, and is laid with
 * the tint over a second copy. Source pictures come in by const reference and stay unchanged.
 * Nothing is kept between calls.
 */
#include "BTImageCategories.h"

#include "BTCategories.h"
#include "QZ_KeyWindow.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTransform>
#include <QWidget>

#include <cmath>
#include <vector>

namespace BTCategories {
namespace {
// One box pass along rows (step 1) or columns, with the edge pixels extended, on premultiplied
// ARGB. Sums are kept per channel; dividing by the window's width is a fixed-point multiply by
// its rounded-up reciprocal, which for windows below 257 never passes 255 nor a pixel's alpha.
void boxRows(const quint32 *src, quint32 *dst, int width, int height, qsizetype stride, int window)
{
    const int half = window / 2;
    // Rounding up keeps full white full: window 19 gives 3450, and 19 * 255 * 3450 >> 16 is 255,
    // where 3449 would give 254.
    const quint32 scale = ((1u << 16) + quint32(window) - 1) / quint32(window);
    for (int y = 0; y < height; ++y) {
        const quint32 *in = src + y * stride;
        quint32 *out = dst + y * stride;
        quint32 a = 0, r = 0, g = 0, b = 0;
        // The first window hangs over the left edge, so the first pixel counts half + 1 times; the
        // clamp also covers rows narrower than the window.
        for (int i = -half; i <= half; ++i) {
            const quint32 p = in[qBound(0, i, width - 1)];
            a += p >> 24; r += (p >> 16) & 0xff; g += (p >> 8) & 0xff; b += p & 0xff;
        }
        for (int x = 0; x < width; ++x) {
            out[x] = ((a * scale) >> 16) << 24 | ((r * scale) >> 16) << 16 | ((g * scale) >> 16) << 8 | ((b * scale) >> 16);
            // Sliding takes one pixel out and one in, so a wide window costs no more than a narrow
            // one. For 10, 40, 70 and window 3 the sum goes from 10 + 10 + 40 = 60 to 60 - 10 + 70
            // = 120.
            const quint32 leaving = in[qMax(0, x - half)];
            const quint32 coming = in[qMin(width - 1, x + half + 1)];
            // The unsigned difference may wrap below zero; the sum still comes out right, modulo
            // 2^32.
            a += (coming >> 24) - (leaving >> 24);
            r += ((coming >> 16) & 0xff) - ((leaving >> 16) & 0xff);
            g += ((coming >> 8) & 0xff) - ((leaving >> 8) & 0xff);
            b += (coming & 0xff) - (leaving & 0xff);
        }
    }
}

// The same down the columns, a row at a time so that memory is read in order.
void boxColumns(const quint32 *src, quint32 *dst, int width, int height, qsizetype stride, int window)
{
    const int half = window / 2;
    const quint32 scale = ((1u << 16) + quint32(window) - 1) / quint32(window);
    std::vector<quint32> sums(size_t(width) * 4, 0);
    for (int i = -half; i <= half; ++i) {
        const quint32 *row = src + qBound(0, i, height - 1) * stride;
        for (int x = 0; x < width; ++x) {
            const quint32 p = row[x];
            quint32 *s = &sums[size_t(x) * 4];
            s[0] += p >> 24; s[1] += (p >> 16) & 0xff; s[2] += (p >> 8) & 0xff; s[3] += p & 0xff;
        }
    }
    for (int y = 0; y < height; ++y) {
        quint32 *out = dst + y * stride;
        // Both rows come from src, so dst must be another buffer: otherwise the leaving row would
        // already be overwritten with blurred pixels.
        const quint32 *leaving = src + qMax(0, y - half) * stride;
        const quint32 *coming = src + qMin(height - 1, y + half + 1) * stride;
        for (int x = 0; x < width; ++x) {
            quint32 *s = &sums[size_t(x) * 4];
            out[x] = ((s[0] * scale) >> 16) << 24 | ((s[1] * scale) >> 16) << 16 | ((s[2] * scale) >> 16) << 8
                     | ((s[3] * scale) >> 16);
            const quint32 l = leaving[x], c = coming[x];
            s[0] += (c >> 24) - (l >> 24);
            s[1] += ((c >> 16) & 0xff) - ((l >> 16) & 0xff);
            s[2] += ((c >> 8) & 0xff) - ((l >> 8) & 0xff);
            s[3] += (c & 0xff) - (l & 0xff);
        }
    }
}

// Scales saturation around each pixel's luminance (premultiplied, so alpha bounds each channel).
void saturate(QImage &image, double factor)
{
    const int f = int(std::lround(factor * 65536));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 p = line[x];
            const int a = int(p >> 24), r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff), b = int(p & 0xff);
            // The weights add up to 65536, so a grey pixel is its own luminance and stays as it
            // is. An opaque 200, 100, 50 has luminance 117; at factor 0.9 its red falls to 191 and
            // its blue rises to 56.
            const int lum = (r * 13933 + g * 46871 + b * 4732) >> 16;
            auto channel = [&](int c) { return qBound(0, lum + (((c - lum) * f) >> 16), a); };
            line[x] = quint32(a) << 24 | quint32(channel(r)) << 16 | quint32(channel(g)) << 8 | quint32(channel(b));
        }
    }
}

// Mirror and flip come before the quarter turn clockwise, the order Qt's combined values assume. A
// 270 degree rotation has all three bits set: mirror and flip make 180, the turn adds 90.
QImage transformedBy(const QImage &image, QImageIOHandler::Transformations orientation)
{
    QImage upright = image;
    if (orientation & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip))
        upright = upright.mirrored(orientation & QImageIOHandler::TransformationMirror,
                                   orientation & QImageIOHandler::TransformationFlip);
    if (orientation & QImageIOHandler::TransformationRotate90)
        upright = upright.transformed(QTransform().rotate(90));
    return upright;
}
} // namespace

QImage imageWithColorAndSize(const QColor &color, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QImage fixImageOrientation(const QImage &image, QImageIOHandler::Transformations orientation)
{
    if (orientation == QImageIOHandler::TransformationNone || image.isNull())
        return image;
    // Drawn into a picture of the same kind as the source.
    return transformedBy(image, orientation).convertToFormat(image.format());
}

QImage applyBlurWithRadius(const QImage &image, double blurRadius, const QColor &tint, double saturationDeltaFactor)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return image;
    QImage effect = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double inputRadius = blurRadius * image.devicePixelRatio();
    if (inputRadius > 1e-5) {
        // Radius 10 at scale 1 gives floor(18.80 + 0.5) = 19; at scale 2 it gives 38, made 39,
        // since an odd window is centred on its pixel.
        int window = int(std::floor(inputRadius * 3.0 * std::sqrt(2 * M_PI) / 4 + 0.5));
        if (window % 2 != 1)
            window += 1;
        window = qMin(window, 255);
        QImage scratch(effect.size(), effect.format());
        // bits() detaches effect from the caller's picture, whose data it may share when the
        // format already matched.
        auto *a = reinterpret_cast<quint32 *>(effect.bits());
        auto *b = reinterpret_cast<quint32 *>(scratch.bits());
        const qsizetype stride = effect.bytesPerLine() / 4;
        // Three box blurs in a row come close to a Gaussian. Each pass goes from a to b and back,
        // so the result ends in effect.
        for (int pass = 0; pass < 3; ++pass) {
            boxRows(a, b, effect.width(), effect.height(), stride, window);
            boxColumns(b, a, effect.width(), effect.height(), stride, window);
        }
    }
    if (std::abs(saturationDeltaFactor - 1.0) > 1e-5)
        saturate(effect, saturationDeltaFactor);

    QImage output = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&output);
    // Drawn source-over: an opaque picture is covered completely, a translucent one keeps some of
    // its sharp pixels under the blur.
    painter.drawImage(QPoint(0, 0), effect);
    if (tint.isValid() && tint.alpha() > 0)
        painter.fillRect(output.rect(), tint);
    painter.end();
    output.setDevicePixelRatio(image.devicePixelRatio());
    return output;
}

QImage applyMyBlurEffect(const QImage &image)
{
    QColor tint(Qt::white);
    tint.setAlphaF(0.01f);
    return applyBlurWithRadius(image, 10, tint, 0.9);
}

QImage applyMyBlurEffectAtFrame(const QImage &image, const QRect &frame)
{
    const QRect part = frame.intersected(image.rect());
    if (part.isEmpty())
        return image;
    // The blur sees the cut alone, so colours around the rectangle don't bleed into it.
    QImage cut = image.copy(part);
    cut.setDevicePixelRatio(image.devicePixelRatio());
    const QImage blurred = applyMyBlurEffect(cut);
    QImage output = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&output);
    // Replaces pixels instead of blending, so the sharp ones don't show through a translucent
    // blurred part.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QImage plain = blurred;
    plain.setDevicePixelRatio(1);
    painter.drawImage(part.topLeft(), plain);
    painter.end();
    return output;
}

QImage cropImageAtCenter(const QImage &image)
{
    // A 300 x 200 picture gives the 200 square at (50, 0); an odd difference loses its extra pixel
    // on the right or bottom.
    const int side = qMin(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

QImage cropImage(const QImage &image, QImageIOHandler::Transformations orientation, const QRect &rect)
{
    // The rectangle is in the upright picture's coordinates, not the stored one's.
    return fixImageOrientation(image, orientation).copy(rect);
}

QImage createImageWithoutScale(const QImage &image, const QSize &size, double scale)
{
    QImage canvas(size * scale, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    canvas.setDevicePixelRatio(scale);
    QPainter painter(&canvas);
    const QSizeF own = image.deviceIndependentSize();
    // Positions are in points, as the canvas carries the scale: a 60 x 40 picture on 100 x 100
    // lands at (20, 30). A larger one gets a negative offset and is cut at both sides.
    painter.drawImage(QRectF(QPointF((size.width() - own.width()) / 2, (size.height() - own.height()) / 2), own), image);
    painter.end();
    return canvas;
}

QImage generateSquareImage(const QImage &image, QImageIOHandler::Transformations orientation)
{
    return cropImageAtCenter(fixImageOrientation(image, orientation));
}

QByteArray generateSquareData(const QImage &image, QImageIOHandler::Transformations orientation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null picture fails to save and leaves the bytes empty.
    generateSquareImage(image, orientation).save(&buffer, "JPEG", 30);
    return bytes;
}

QString stringValue(const QColor &color)
{
    // Truncation shows at half values: white at alpha 0.5 ends in 7f (127). Padding keeps two
    // digits, so 0 gives 00.
    auto part = [](float value) { return int(value * 255); };
    return QStringLiteral("0x%1%2%3%4")
        .arg(part(color.redF()), 2, 16, QLatin1Char('0'))
        .arg(part(color.greenF()), 2, 16, QLatin1Char('0'))
        .arg(part(color.blueF()), 2, 16, QLatin1Char('0'))
        .arg(part(color.alphaF()), 2, 16, QLatin1Char('0'));
}

QColor randomColor()
{
    QRandomGenerator *random = QRandomGenerator::global();
    auto part = [random] { return double(random->generate() % 255) / 255; };
    return QColor::fromRgbF(float(part()), float(part()), float(part()), 1);
}

QImage screenImage(QWidget *view)
{
    return view ? view->grab().toImage() : QImage();
}

namespace {
double screenScale()
{
    // The key window's own ratio counts first, as screens may differ; without a window the primary
    // screen's is used, and 1 without a screen.
    const QWidget *window = QZ_KeyWindow::window();
    if (window)
        return window->devicePixelRatioF();
    return qGuiApp && qGuiApp->primaryScreen() ? qGuiApp->primaryScreen()->devicePixelRatio() : 1.0;
}
} // namespace

QSize pixel()
{
    return QZ_KeyWindow::screenSize() * screenScale();
}

QString filePathHD(const QString &path)
{
    return filePathHDWithScaleAndSize(path, screenScale(), QZ_KeyWindow::screenSize());
}

} // namespace BTCategories
