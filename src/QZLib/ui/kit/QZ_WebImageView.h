#pragma once

#include <QPixmap>
#include <QString>

class QAbstractButton;
class QLabel;

// Pictures from web addresses on the kit's views, through the web-image loader: the placeholder
// shows at once and stays when the picture cannot be had. A later call on the same view wins.
class QZ_WebImageView {
public:
    // The label shows the picture scaled to its size.
    static void setImageWithURL(QLabel *view, const QString &url, const QPixmap &placeholder = {});
    // The picture fills the button under its own contents.
    static void setBackgroundImageWithURL(QAbstractButton *button, const QString &url, const QPixmap &placeholder);
    // The label that carries a button's background picture (nullptr before the first call).
    static QLabel *backgroundOf(QAbstractButton *button);
};
