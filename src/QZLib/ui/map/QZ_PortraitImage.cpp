/*
 * Composes pictures in points on transparent canvases that carry the screen's pixel ratio, so that
 * one set of coordinates suits every screen density. The other operations start from such a
 * canvas; the round portrait also loads its icon and ring through the named lookup, then stacks
 * them under two nested circular clips.
 */
#include "QZ_PortraitImage.h"

#include "QZ_ViewStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
qreal screenScale()
{
    // Without an application object there is no ratio to ask for, so one pixel per point is used.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}
} // namespace

QImage QZ_PortraitImage::canvas(const QSizeF &points)
{
    // At a ratio of 2, a canvas of 40 × 40 points holds 80 × 80 pixels. The ratio set on the image
    // makes painters take their coordinates in points.
    const qreal scale = screenScale();
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage has uninitialised pixels, so it must be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    return image;
}

QImage QZ_PortraitImage::named(const QString &name)
{
    const QPixmap pixmap = QZ_ViewStyle::image(name);
    if (pixmap.isNull())
        return {};
    QImage image = canvas(pixmap.deviceIndependentSize());
    QPainter painter(&image);
    // The target rectangle is in points, the source rectangle in the pixmap's own pixels.
    painter.drawPixmap(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), pixmap, pixmap.rect());
    return image;
}

QImage QZ_PortraitImage::createImageWithColor(const QColor &color)
{
    QImage image = canvas(QSizeF(1, 1));
    image.fill(color);
    return image;
}

QImage QZ_PortraitImage::combine(const QImage &image1, const QImage &image2, const QRectF &rect1, const QRectF &rect2,
                                 const QSizeF &paintSize)
{
    QImage result = canvas(paintSize);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!image1.isNull())
        painter.drawImage(rect1, image1);
    if (!image2.isNull())
        painter.drawImage(rect2, image2);
    return result;
}

QImage QZ_PortraitImage::imageWithIconName(const QString &iconName, const QImage &iconImage, const QString &borderName,
                                           const QColor &borderColor, float borderWidth, const QSizeF &showImageSize)
{
    // A name wins over the image passed in; when the named image is missing, the result is null
    // and iconImage is not tried.
    const QImage icon = iconName.isEmpty() ? iconImage : named(iconName);
    if (icon.isNull())
        return {};
    QImage ring;
    if (!borderName.isEmpty())
        ring = named(borderName);
    else if (borderColor.isValid())
        ring = createImageWithColor(borderColor);

    const QSizeF iconSize = icon.deviceIndependentSize();
    float sx = 1;
    float sy = 1;
    if (!showImageSize.isEmpty() && !iconSize.isEmpty()) {
        sx = float(showImageSize.width() / iconSize.width());
        sy = float(showImageSize.height() / iconSize.height());
    }
    const QSizeF shown(sx * iconSize.width(), sy * iconSize.height());
    // A shown size of 40 × 40 with a border of 2 gives a canvas of 44 × 44, with the icon at (2,
    // 2).
    const QSizeF whole(2 * borderWidth + shown.width(), 2 * borderWidth + shown.height());

    QImage result = canvas(whole);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outer;
    outer.addEllipse(QRectF(QPointF(0, 0), whole));
    painter.setClipPath(outer);
    // The ring image is stretched over the whole disc, so it also shows through transparent parts
    // of the icon.
    if (!ring.isNull())
        painter.drawImage(QRectF(QPointF(0, 0), whole), ring);
    QPainterPath inner;
    const QRectF iconRect(QPointF(borderWidth, borderWidth), shown);
    inner.addEllipse(iconRect);
    painter.setClipPath(inner, Qt::IntersectClip);
    painter.drawImage(iconRect, icon);
    return result;
}
