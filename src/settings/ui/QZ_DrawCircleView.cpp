/*
 * Paints one share of a disc in the fill colour and the rest in yellow: modifyPercent stores a
 * bounded share and asks for a repaint, and paintEvent turns it into two adjoining pie slices.
 */
#include "QZ_DrawCircleView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

const QColor QZ_DrawCircleView::kRestColor(244, 208, 31);

QZ_DrawCircleView::QZ_DrawCircleView(const QColor &borderColor, const QColor &fillColor, float percent, QWidget *parent)
    : QWidget(parent), mBorderColor(borderColor), mFillColor(fillColor)
{
    setAttribute(Qt::WA_TranslucentBackground);
    modifyPercent(percent);
}

void QZ_DrawCircleView::modifyPercent(float percent)
{
    // NaN is caught first, because std::clamp would pass it through to the angle in paintEvent.
    mPercent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
    update();
}

void QZ_DrawCircleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = width() / 2.0;
    const QRectF disc(QPointF(width() / 2.0 - radius, height() / 2.0 - radius), QSizeF(2 * radius, 2 * radius));
    // Qt's angles run counter-clockwise in sixteenths of a degree: negative spans turn clockwise.
    const int filled = -qRound(mPercent * 360 * 16);
    painter.setBrush(mFillColor);
    painter.drawPie(disc, 0, filled);
    painter.setBrush(kRestColor);
    // The two spans make one full turn: at 0.25, filled is -1440 and this span is -4320, together
    // -5760.
    painter.drawPie(disc, filled, -(360 * 16) - filled);
}
