/*
 * Supplies the fonts, shared colours and pictures that the screens draw with. Colours are read
 * from the system configuration on each call, so a change there shows at the next request. Named
 * pictures come from the application's resources and pass through Qt's global pixmap cache.
 */
#include "QZ_ViewStyle.h"

#include "QZ_Localizable.h"
#include "QZ_SystemConfig.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSvgRenderer>

QFont QZ_ViewStyle::systemFont(qreal points)
{
    QFont font = QApplication::font();
    // The size is set in pixels, whatever the parameter's name says, and is at least 1 because Qt
    // rejects a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(points)));
    font.setBold(false);
    return font;
}

QFont QZ_ViewStyle::boldSystemFont(qreal points)
{
    QFont font = systemFont(points);
    font.setBold(true);
    return font;
}

QColor QZ_ViewStyle::accentColor()
{
    return QZ_SystemConfig::shareSystemConfig()->mCustomTextBlueColor;
}

QColor QZ_ViewStyle::naviTextColor()
{
    const QColor navi = QZ_SystemConfig::shareSystemConfig()->mNaviTextColor;
    return navi.isValid() ? navi : accentColor();
}

QPixmap QZ_ViewStyle::image(const QString &name)
{
    if (name.isEmpty())
        return {};
    // Screens are rebuilt on every appearance and share their pictures: each is decoded once.
    QString base = QFileInfo(name).completeBaseName();
    // A picture holding text has a version in the user's language beside it ("name@en").
    const QString localized = base + QLatin1Char('@') + QZ_Localizable::currentLanguage();
    if (QFile::exists(QStringLiteral(":/images/%1.svg").arg(localized)) || QFile::exists(QStringLiteral(":/images/%1.png").arg(localized)))
        base = localized;
    // The key holds the localized name, so a change of language finds its own entry and not the
    // old picture.
    const QString key = QStringLiteral("qz_image:") + base;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Drawn by the SVG renderer itself: going through the image readers would first look over
    // every image-format plugin installed.
    const QString svgPath = QStringLiteral(":/images/%1.svg").arg(base);
    if (QFile::exists(svgPath)) {
        QSvgRenderer svg(svgPath);
        if (svg.isValid()) {
            pixmap = QPixmap(svg.defaultSize());
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            svg.render(&painter);
        }
    } else {
        pixmap.load(QStringLiteral(":/images/%1.png").arg(base));
    }
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QFont QZ_ViewStyle::systemFontFitting(const QString &text, int width, int points, int smallest)
{
    QFont font = systemFont(points);
    // Goes down one size at a time and stops at the smallest even if the text is still too wide,
    // so callers may still have to shorten it.
    while (points > smallest && QFontMetrics(font).horizontalAdvance(text) > width)
        font = systemFont(--points);
    return font;
}

// Size and radius are in logical units, ratio is device pixels per unit. The picture is fitted
// whole and centred, the rest stays transparent: 400 x 200 into 60 x 60 at ratio 2 is drawn 120 x
// 60 at (0, 30).
QPixmap QZ_ViewStyle::roundedPicture(const QImage &picture, QSize size, qreal radius, qreal ratio)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    QPixmap rounded(pixels);
    rounded.fill(Qt::transparent);
    if (!pixels.isEmpty() && !picture.isNull()) {
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius * ratio, radius * ratio);
        painter.setClipPath(corners);
        const QSize fitted = picture.size().scaled(pixels, Qt::KeepAspectRatio);
        const QPoint corner((pixels.width() - fitted.width()) / 2, (pixels.height() - fitted.height()) / 2);
        painter.drawImage(QRect(corner, fitted), picture);
    }
    // Set only after painting; set earlier, it would make the painter scale the pixel coordinates
    // above a second time.
    rounded.setDevicePixelRatio(ratio);
    return rounded;
}
