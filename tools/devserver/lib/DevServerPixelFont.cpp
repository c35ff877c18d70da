/*
 * Draws text into a QImage by painting filled squares from built-in bitmaps. drawText places one
 * character after another through drawChar, which looks its bitmap up with glyphOf and paints the
 * set bits through fill. No state is kept between calls, and clipping happens in fill alone.
 */
#include "DevServerPixelFont.h"

namespace {
// One row a byte, the leftmost pixel the highest of five bits.
constexpr unsigned char kDigits[10][7] = {
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}, {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}, {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},
    {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c},
};
constexpr unsigned char kSlash[7] = {0x01, 0x02, 0x02, 0x04, 0x08, 0x08, 0x10};
constexpr unsigned char kDot[7] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c};
constexpr unsigned char kMinus[7] = {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00};
constexpr unsigned char kComma[7] = {0x00, 0x00, 0x00, 0x00, 0x0c, 0x04, 0x08};

const unsigned char *glyphOf(QChar c)
{
    // isDigit also accepts decimal digits of other scripts; digitValue turns them into 0 to 9, so
    // the index stays inside the table.
    if (c.isDigit())
        return kDigits[c.digitValue()];
    switch (c.unicode()) {
    case '/':
        return kSlash;
    case '.':
        return kDot;
    case '-':
        return kMinus;
    case ',':
        return kComma;
    default:
        return nullptr;
    }
}
} // namespace

void DevServerPixelFont::fill(QImage &image, int x, int y, int w, int h, QRgb colour)
{
    // Clipped to the image on four sides: x = -2 with w = 3 paints column 0 alone.
    for (int row = qMax(0, y); row < qMin(image.height(), y + h); ++row)
        for (int column = qMax(0, x); column < qMin(image.width(), x + w); ++column)
            image.setPixel(column, row, colour);
}

void DevServerPixelFont::drawChar(QImage &image, QChar c, int left, int top, int scale, QRgb colour)
{
    const unsigned char *glyph = glyphOf(c);
    if (!glyph)
        return;
    // The mask 0x10 moves right with the column, so row 0x11 lights columns 0 and 4; at left 10
    // and scale 3 their squares start at x 10 and 22.
    for (int row = 0; row < kGlyphRows; ++row)
        for (int column = 0; column < kGlyphColumns; ++column)
            if (glyph[row] & (0x10 >> column))
                fill(image, left + column * scale, top + row * scale, scale, scale, colour);
}

void DevServerPixelFont::drawText(QImage &image, const QString &text, int left, int top, int scale, QRgb colour)
{
    for (const QChar c : text) {
        drawChar(image, c, left, top, scale, colour);
        // A character without a glyph advances too, so a space leaves a gap of 12 pixels at scale
        // 2.
        left += (kGlyphColumns + 1) * scale;
    }
}
