#include "QZ_QrCodeReader.h"

#include "QZ_OnDemandQrCodec.h"

#include <QPainter>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define QZ_LUMINANCE_SSSE3
#endif

namespace {
// ITU-R 601 weights in 8 bits (77 + 150 + 29 = 256).
inline uchar luminanceOf(QRgb pixel)
{
    return uchar((77u * qRed(pixel) + 150u * qGreen(pixel) + 29u * qBlue(pixel)) >> 8);
}

#ifdef QZ_LUMINANCE_SSSE3
// The row's luminance 16 pixels a step while 16 remain; returns the pixels done. Each pixel's
// bytes (blue, green, red, alpha) reordered to blue, green, red, green and multiplied by 29, 99,
// 77, 51, added in pairs, then the pairs added: 29 blue + 150 green + 77 red exactly, no pair over
// 128 x 255, so no 16-bit sum saturates. Written out because this pass is all the scanner adds to
// the library's decoding of a frame, and the compiler's own vectorizing of the plain loop is
// two to three times slower at -O3 and absent at -O2. The processor is asked once.
__attribute__((target("ssse3"))) int luminanceBlocks(const QRgb *in, uchar *out, int width)
{
    const __m128i order = _mm_setr_epi8(0, 1, 2, 1, 4, 5, 6, 5, 8, 9, 10, 9, 12, 13, 14, 13);
    const __m128i weights = _mm_setr_epi8(29, 99, 77, 51, 29, 99, 77, 51, 29, 99, 77, 51, 29, 99, 77, 51);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i pairs[4];
        for (int four = 0; four < 4; ++four) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x + 4 * four));
            pairs[four] = _mm_maddubs_epi16(_mm_shuffle_epi8(pixels, order), weights);
        }
        const __m128i first = _mm_srli_epi16(_mm_hadd_epi16(pairs[0], pairs[1]), 8);
        const __m128i second = _mm_srli_epi16(_mm_hadd_epi16(pairs[2], pairs[3]), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(first, second));
    }
    return x;
}
#endif

// One row of 32-bit pixels to luminance.
void luminanceRow(const QRgb *in, uchar *out, int width)
{
    int x = 0;
#ifdef QZ_LUMINANCE_SSSE3
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        x = luminanceBlocks(in, out, width);
#endif
    for (; x < width; ++x)
        out[x] = luminanceOf(in[x]);
}
} // namespace

// The switch is this file's alone: a batched build compiles other files after it in one unit.
#undef QZ_LUMINANCE_SSSE3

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
    // without a copy of the crop.
    QImage luminance(crop.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < crop.height(); ++y)
        luminanceRow(reinterpret_cast<const QRgb *>(frame.constScanLine(crop.y() + y)) + crop.x(), luminance.scanLine(y),
                     crop.width());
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
