/*
 * Keeps the chart's points and paints them as one antialiased polyline. Setting points only stores
 * them and asks for a repaint; paintEvent then builds the shifted line afresh, so mPointsArr_
 * keeps the points as the caller gave them.
 */
#include "QZ_RX27RecordLineView.h"

#include "QZ_AppColors.h"

#include <QPainter>
#include <QPen>

QZ_RX27RecordLineView::QZ_RX27RecordLineView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mLineView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_RX27RecordLineView::setMPointsArr(const QList<QPointF> &points)
{
    mPointsArr_ = points;
    update();
}

void QZ_RX27RecordLineView::paintEvent(QPaintEvent *)
{
    if (mPointsArr_.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QZ_AppColors::kHighlightBlue, 1));
    QPolygonF line;
    for (const QPointF &point : mPointsArr_)
        line << point + QPointF(0, kShiftDown);
    painter.drawPolyline(line);
}
