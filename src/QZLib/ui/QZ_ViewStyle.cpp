#include "QZ_ViewStyle.h"

#include "QZ_SystemConfig.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

QFont QZ_ViewStyle::systemFont(qreal points)
{
    QFont font = QApplication::font();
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
    const QString base = QFileInfo(name).completeBaseName();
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
