#pragma once

#include <QImage>
#include <QString>

// Reads a QR code (zxing-cpp, its QR reader only, in the QR code library loaded on first use) from
// the luminance of a picture: a camera frame's centred square, where the scanner's frame is drawn,
// or a whole photo.
namespace QZ_QrCodeReader {
constexpr int kCropSide = 200;

// The text of a QR code in the centred side x side pixels of the frame; empty when none.
QString readCentre(const QImage &frame, int side = kCropSide);
// The text of a QR code anywhere in the picture (transparent parts read as white); empty when none.
QString readWhole(const QImage &picture);
// The centred side x side pixels of the frame as 8-bit luminance, read from the frame's bytes.
QImage centreLuminance(const QImage &frame, int side = kCropSide);
// The text of a QR code in an 8-bit luminance image; empty when none.
QString readLuminance(const QImage &luminance);
} // namespace QZ_QrCodeReader
