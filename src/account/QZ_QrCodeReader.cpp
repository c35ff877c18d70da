#include "QZ_QrCodeReader.h"

#include "QZ_OnDemandQrCodec.h"

#include <QPainter>

QImage QZ_QrCodeReader::centreLuminance(const QImage &frame, int side)
{
    const QRect crop = QRect((frame.width() - side) / 2, (frame.height() - side) / 2, side, side) & frame.rect();
    return frame.copy(crop).convertToFormat(QImage::Format_Grayscale8);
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
