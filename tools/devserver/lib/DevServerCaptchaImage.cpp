/*
 * Paints the picture in layers, ground, then glyphs, then noise lines across them, and encodes it
 * to PNG in memory. Heights, colours and lines come from the global random generator, so the same
 * digits look different on each call.
 */
#include "DevServerCaptchaImage.h"

#include "DevServerPixelFont.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace {
constexpr int kScale = 6;
constexpr int kGlyphWidth = DevServerPixelFont::kGlyphColumns * kScale;
constexpr int kGlyphHeight = DevServerPixelFont::kGlyphRows * kScale;
constexpr int kAdvance = kGlyphWidth + 8;
} // namespace

QByteArray DevServerCaptchaImage::png(const QString &digits)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(236, 240, 246));
    QRandomGenerator *random = QRandomGenerator::global();
    // The last glyph needs no gap after it, hence the 8 pixels taken off before centring.
    const int textWidth = int(digits.size()) * kAdvance - 8;
    int left = (kWidth - textWidth) / 2;
    for (const QChar c : digits) {
        const int top = (kHeight - kGlyphHeight) / 2 + random->bounded(-6, 7);
        // A character that is not a digit is not drawn but still takes up its place.
        if (c.isDigit())
            DevServerPixelFont::drawChar(image, c, left, top, kScale,
                                         qRgb(random->bounded(20, 90), random->bounded(40, 110), 160));
        left += kAdvance;
    }
    for (int line = 0; line < 3; ++line) {
        const int y = random->bounded(kHeight);
        const int slope = random->bounded(-3, 4);
        // Integer steps: a slope of 3 moves the line by 167 * 3 / 20 = 25 pixels across the
        // picture.
        for (int x = 0; x < kWidth; ++x)
            DevServerPixelFont::fill(image, x, y + x * slope / 20, 1, 2, qRgb(150, 150, 170));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
