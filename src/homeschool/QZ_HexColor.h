#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Colours the services give as hexadecimal texts.
class QZ_HexColor {
public:
    // "#RRGGBB" or "0xRRGGBB" (blanks around it ignored) with the alpha; clear when it does not fit.
    static QColor colorWithHexStringAlpha(const QString &text, double alpha);
    // A 1 x 1 image of the colour.
    static QImage createImageWithColor(const QColor &color);
};
