#include "QZ_HexColor.h"

QColor QZ_HexColor::colorWithHexStringAlpha(const QString &text, double alpha)
{
    QString hex = text.trimmed().toUpper();
    if (hex.size() <= 5)
        return QColor(Qt::transparent);
    if (hex.startsWith(QLatin1String("0X")))
        hex.remove(0, 2);
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    if (hex.size() != 6)
        return QColor(Qt::transparent);
    const auto channel = [&hex](int at) {
        bool ok = false;
        const int value = hex.mid(at, 2).toInt(&ok, 16);
        return ok ? float(value) / 255.0f : 0.0f;
    };
    QColor color;
    color.setRgbF(channel(0), channel(2), channel(4), float(alpha));
    return color;
}

QImage QZ_HexColor::createImageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}
