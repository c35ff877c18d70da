#pragma once

#include <QImage>
#include <QString>

// A QR code drawn for a screen (libqrencode, in the QR code library loaded on first use): the
// smallest symbol that holds the text's UTF-8 bytes in 8-bit mode at error-correction level L, on a
// transparent side x side square with a quiet zone of three modules on each side.
namespace QZ_QrCodeImage {
// A null image for an empty text, a side too small for the symbol, or a failed encoding.
QImage render(const QString &text, int side);
} // namespace QZ_QrCodeImage
