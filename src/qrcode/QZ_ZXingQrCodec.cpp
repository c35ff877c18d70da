#include "QZ_ZXingQrCodec.h"

#include <qrencode.h>
// The library's texts as UTF-8 std::string (its coming default) rather than std::wstring.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <memory>

QImage QZ_ZXingQrCodec::encode(const QByteArray &bytes) const
{
    if (bytes.isEmpty())
        return {};
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!symbol)
        return {};
    const int width = symbol->width;
    QImage modules(width, width, QImage::Format_Grayscale8);
    for (int row = 0; row < width; ++row) {
        uchar *line = modules.scanLine(row);
        for (int column = 0; column < width; ++column)
            line[column] = (symbol->data[row * width + column] & 1) ? 0 : 255; // bit 0: a dark module
    }
    return modules;
}

QString QZ_ZXingQrCodec::decode(const QImage &luminance) const
{
    if (luminance.isNull() || luminance.format() != QImage::Format_Grayscale8)
        return {};
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(), ZXing::ImageFormat::Lum,
                                int(luminance.bytesPerLine()));
    static const ZXing::DecodeHints hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode);
    // The reader for every symbol in sight, which finds a code faster than the single-symbol one.
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid())
            return QString::fromStdString(result.text());
    return {};
}

extern "C" Q_DECL_EXPORT QZ_QrCodec *qz_createQrCodec()
{
    return new QZ_ZXingQrCodec;
}
