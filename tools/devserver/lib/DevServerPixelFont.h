#pragma once

#include <QImage>
#include <QString>

// A built-in 5 × 7 pixel font of digits and the signs of coordinates ("/", ".", "-", ","), so
// that the simulator draws its images without any font of the machine or a GUI.
class DevServerPixelFont {
public:
    static constexpr int kGlyphColumns = 5;
    static constexpr int kGlyphRows = 7;

    static void fill(QImage &image, int x, int y, int w, int h, QRgb colour);
    // One glyph with its top-left at (left, top), each font pixel `scale` image pixels square;
    // characters without a glyph draw nothing.
    static void drawChar(QImage &image, QChar c, int left, int top, int scale, QRgb colour);
    // A line of text, one glyph and one font pixel of space per character.
    static void drawText(QImage &image, const QString &text, int left, int top, int scale, QRgb colour);
};
