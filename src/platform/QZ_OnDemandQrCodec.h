#pragma once

#include "QZ_QrCodec.h"

// The QR codec of the QR code library (qz_qrcode beside qzwatch), loaded with the first code drawn
// or read so that start-up never pays for libqrencode and zxing-cpp.
namespace QZ_OnDemandQrCodec {
// The one codec of the process (any thread); nullptr, warned once, without the library.
const QZ_QrCodec *codec();
} // namespace QZ_OnDemandQrCodec
