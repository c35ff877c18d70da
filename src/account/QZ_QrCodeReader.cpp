#include "QZ_QrCodeReader.h"

#include "QZ_OnDemandQrCodec.h"

#include <QPainter>

QImage QZ_QrCodeReader::centreLuminance(const QImage &frame, int side)
{
    const QRect crop = QRect((frame.width() - side) / 2, (frame.height() - side) / 2, side, side) & frame.rect();
    if (crop.isEmpty())
        return {};
    switch (frame.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: break;
    default: return frame.copy(crop).convertToFormat(QImage::Format_Grayscale8);
    }
    // A camera frame's usual pixels: the luminance straight from the frame's bytes, in one pass
    // without a copy of the crop, in a loop the compiler does in vector registers (weights of 8 bits).
    QImage luminance(crop.size(), QImage::Format_Grayscale8);
    const int width = crop.width();
    for (int y = 0; y < crop.height(); ++y) {
        const QRgb *__restrict in = reinterpret_cast<const QRgb *>(frame.constScanLine(crop.y() + y)) + crop.x();
        uchar *__restrict out = luminance.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = in[x];
            out[x] = uchar((77u * ((pixel >> 16) & 0xffu) + 150u * ((pixel >> 8) & 0xffu) + 29u * (pixel & 0xffu)) >> 8);
        }
    }
    return luminance;
}

QString QZ_QrCodeReader::readLuminance(const QImage &luminance)
{
    if (luminance.isNull() || luminance.format() != QImage::Format_Grayscale8)
        return {};
    const QZ_QrCodec *codec = QZ_OnDemandQrCodec::codec();
    return codec ? codec->decode(luminance) : QString();
}

QString QZ_QrCodeReader::readCentre(const QImage &frame, int side)
{
    return readLuminance(centreLuminance(frame, side));
}

QString QZ_QrCodeReader::readWhole(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, picture);
    return readLuminance(flat.convertToFormat(QImage::Format_Grayscale8));
}
