/*
 * Paints the switch from the checked state that QAbstractButton keeps, so there is no second
 * on/off flag to hold in step.
 */
#include "QZ_SettingSwitch.h"

#include <QPainter>

QZ_SettingSwitch::QZ_SettingSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

void QZ_SettingSwitch::setOnTintColor(const QColor &color)
{
    mOnTint = color;
    update();
}

void QZ_SettingSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 51 x 31 the track is 49 x 29 and the knob 27 across; its left edge goes from 2 when off
    // to 50 - 27 - 1 = 22 when on.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(isChecked() ? Qt::NoPen : QPen(QColor(220, 220, 220), 1.5));
    painter.setBrush(isChecked() ? mOnTint : QColor(Qt::white));
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - knob - 1 : track.left() + 1;
    painter.setPen(QPen(QColor(200, 200, 200), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
}
