#include "DevServerCaptchaImage.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace {
// 5 x 7 glyphs of the digits, one row a byte, the leftmost pixel the highest of five bits.
constexpr unsigned char kDigits[10][7] = {
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}, {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}, {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},
    {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c},
};
constexpr int kScale = 6;
constexpr int kGlyphWidth = 5 * kScale;
constexpr int kGlyphHeight = 7 * kScale;
constexpr int kAdvance = kGlyphWidth + 8;

void fill(QImage &image, int x, int y, int w, int h, QRgb colour)
{
    for (int row = qMax(0, y); row < qMin(image.height(), y + h); ++row)
        for (int column = qMax(0, x); column < qMin(image.width(), x + w); ++column)
            image.setPixel(column, row, colour);
}

void drawDigit(QImage &image, int digit, int left, int top, QRgb colour)
{
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column)
            if (kDigits[digit][row] & (0x10 >> column))
                fill(image, left + column * kScale, top + row * kScale, kScale, kScale, colour);
}
} // namespace

QByteArray DevServerCaptchaImage::png(const QString &digits)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(236, 240, 246));
    QRandomGenerator *random = QRandomGenerator::global();
    const int textWidth = int(digits.size()) * kAdvance - 8;
    int left = (kWidth - textWidth) / 2;
    for (const QChar c : digits) {
        const int top = (kHeight - kGlyphHeight) / 2 + random->bounded(-6, 7);
        if (c.isDigit())
            drawDigit(image, c.digitValue(), left, top, qRgb(random->bounded(20, 90), random->bounded(40, 110), 160));
        left += kAdvance;
    }
    for (int line = 0; line < 3; ++line) {
        const int y = random->bounded(kHeight);
        const int slope = random->bounded(-3, 4);
        for (int x = 0; x < kWidth; ++x)
            fill(image, x, y + x * slope / 20, 1, 2, qRgb(150, 150, 170));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
