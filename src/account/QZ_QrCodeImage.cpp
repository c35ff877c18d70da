/*
 * Has the codec encode the text into a square image of one byte per module, then paints each zero
 * byte as a scaled black square.
 */
#include "QZ_QrCodeImage.h"

#include "QZ_OnDemandQrCodec.h"

#include <QPainter>

namespace {
constexpr int kQuietModules = 3;
}

QImage QZ_QrCodeImage::render(const QString &text, int side)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || side <= 0)
        return {};
    const QZ_QrCodec *codec = QZ_OnDemandQrCodec::codec();
    const QImage symbol = codec ? codec->encode(bytes) : QImage();
    if (symbol.isNull())
        return {};
    const int width = symbol.width();
    // The quiet zone counts on both sides: 21 modules at side 270 give 270 / (21 + 6) = 10 pixels
    // each. Under one pixel a module could not be told from its neighbours, so nothing is drawn.
    const qreal module = qreal(side) / (width + 2 * kQuietModules);
    if (module < 1)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int row = 0; row < width; ++row)
        for (int column = 0; column < width; ++column)
            if (symbol.constScanLine(row)[column] == 0) // a dark module
                painter.fillRect(QRectF((column + kQuietModules) * module, (row + kQuietModules) * module, module, module),
                                 Qt::black);
    return image;
}
