#pragma once

#include "QZ_QrCodec.h"

// QR codes encoded by libqrencode and decoded by zxing-cpp's QR reader.
class QZ_ZXingQrCodec : public QZ_QrCodec {
public:
    QImage encode(const QByteArray &bytes) const override;
    QString decode(const QImage &luminance) const override;
};
