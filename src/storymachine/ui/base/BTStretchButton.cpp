/*
 * Paints a button from a stretched picture and its title, replacing the painting of QPushButton
 * altogether. The press state picks the picture at each repaint.
 */
#include "BTStretchButton.h"

#include <QPainter>
#include <qdrawutil.h>

BTStretchButton::BTStretchButton(const QString &title, const QPixmap &normal, const QPixmap &pressed,
                                 const QMargins &caps, QWidget *parent)
    : QPushButton(title, parent), mNormal(normal), mPressed(pressed), mCaps(caps)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

void BTStretchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a pressed picture the normal one serves both states.
    const QPixmap &picture = isDown() && !mPressed.isNull() ? mPressed : mNormal;
    if (!picture.isNull()) {
        // The caps are in points; the picture may be drawn at twice its density.
        const qreal ratio = picture.devicePixelRatio();
        // The copy has ratio 1, so its margins are counted in real pixels: a cap of 10 at ratio 2
        // cuts 20 pixels from the picture and still covers 10 on the button.
        QPixmap plain = picture;
        plain.setDevicePixelRatio(1);
        const QMargins source(qRound(mCaps.left() * ratio), qRound(mCaps.top() * ratio), qRound(mCaps.right() * ratio),
                              qRound(mCaps.bottom() * ratio));
        qDrawBorderPixmap(&painter, rect(), mCaps, plain, plain.rect(), source);
    }
    painter.setPen(mTitleColor);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
