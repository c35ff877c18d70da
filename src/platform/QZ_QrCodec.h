#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// QR codes drawn and read by the QR code library (qz_qrcode), in plain Qt types so that no codec
// header reaches its callers.
class QZ_QrCodec {
public:
    virtual ~QZ_QrCodec() = default;

    // The smallest symbol that holds the bytes in 8-bit mode at error-correction level L, one
    // pixel a module without a quiet zone (Format_Grayscale8: 0 dark, 255 light); null when the
    // bytes are empty or do not fit.
    virtual QImage encode(const QByteArray &bytes) const = 0;
    // The text of a QR code (no other symbology) in an 8-bit luminance image; empty when none.
    virtual QString decode(const QImage &luminance) const = 0;
};
