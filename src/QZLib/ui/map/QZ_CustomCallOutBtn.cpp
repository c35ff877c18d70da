/*
 * Paints a callout button's image at the scale its pop-in animation has reached: each animation
 * step requests a repaint, and the paint handler reads the scale afresh.
 */
#include "QZ_CustomCallOutBtn.h"

#include "QZ_LayoutIntent.h"
#include "QZ_PopInAnimation.h"

#include <QPainter>

QZ_CustomCallOutBtn::QZ_CustomCallOutBtn(int tag, const QImage &image, QWidget *parent)
    : QAbstractButton(parent), mTag(tag), mImage(image), mPop(new QZ_PopInAnimation(0.25, this))
{
    resize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setProperty(QZ_LayoutIntent::kRoundProperty, true);
    connect(mPop, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    mPop->start();
}

void QZ_CustomCallOutBtn::paintEvent(QPaintEvent *)
{
    if (mImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = mPop->scale();
    // Shrinks around the widget's centre: at scale 0.5 the 55 wide image becomes 27.5 wide and
    // starts 13.75 in from the left.
    const QSizeF size = QSizeF(width(), height()) * scale;
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), mImage);
}
