#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>

// Fonts, colours and images shared by the kit's views. Sizes are in points, one point being one
// logical pixel of the phone-sized window.
class QZ_ViewStyle {
public:
    static QFont systemFont(qreal points);
    static QFont boldSystemFont(qreal points);
    // The system font of `points`, shrunk a point at a time down to `smallest` until `text` fits
    // into `width` on one line, rather than be cut.
    static QFont systemFontFitting(const QString &text, int width, int points, int smallest);
    // The accent colour of the build (the navigation text colour when the style sets one).
    static QColor accentColor();
    static QColor naviTextColor();
    // One of the application's own images by its historical name ("qznav_back.png"); the
    // resources hold them as SVG ("qznav_back.svg"). A null pixmap when there is no such image.
    static QPixmap image(const QString &name);
    // A picture fitted into `size` points with its proportions kept, clipped to a rectangle with
    // corners of `radius` points (a circle for half the side), drawn at the screen's `ratio`.
    static QPixmap roundedPicture(const QImage &picture, QSize size, qreal radius, qreal ratio);
};
