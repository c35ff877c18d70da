#include "QZ_QrCodeReader.h"

#include <QPainter>
// The library's texts as UTF-8 std::string (its coming default) rather than std::wstring.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

QImage QZ_QrCodeReader::centreLuminance(const QImage &frame, int side)
{
    const QRect crop = QRect((frame.width() - side) / 2, (frame.height() - side) / 2, side, side) & frame.rect();
    return frame.copy(crop).convertToFormat(QImage::Format_Grayscale8);
}

QString QZ_QrCodeReader::readLuminance(const QImage &luminance)
{
    if (luminance.isNull() || luminance.format() != QImage::Format_Grayscale8)
        return {};
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(), ZXing::ImageFormat::Lum,
                                int(luminance.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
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
