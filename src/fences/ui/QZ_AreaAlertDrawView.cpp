/*
 * Collects one drawn outline and reports its points. Touch and mouse events feed the same three
 * methods, which pass each point to mStroke, and the stroke decides whether a move is ignored,
 * taken or closes the outline. Taken segments go straight into mBitmap, so painting only lays down
 * the veil colour and that picture. The points are the lasting record: after a resize, a new pixel
 * ratio or the end of a stroke the bitmap is redrawn from them.
 */
#include "QZ_AreaAlertDrawView.h"

#include "QZ_AppColors.h"
#include "QZ_TouchScrolling.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QTouchEvent>

QZ_AreaAlertDrawView::QZ_AreaAlertDrawView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mDrawView"));
    // Without this attribute Qt gives the widget mouse events made from touches instead of the
    // touch events handled in event().
    setAttribute(Qt::WA_AcceptTouchEvents);
    // A stroke draws, never scrolls.
    QZ_TouchScrolling::keepOwnDrag(this);
    setGeometry(frame);
    // A hidden widget gets its resize event only when it is shown, so the first bitmap is made
    // here.
    makeBitmap();
}

void QZ_AreaAlertDrawView::clearContext()
{
    mStroke.clear();
    mBitmap.fill(Qt::transparent);
    update();
}

void QZ_AreaAlertDrawView::paintEvent(QPaintEvent *)
{
    // Moved to a screen of another density: the bitmap follows before it is shown.
    if (!qFuzzyCompare(mBitmap.devicePixelRatio(), devicePixelRatioF())) {
        makeBitmap();
        rebuildPath();
    }
    QPainter painter(this);
    painter.fillRect(rect(), kVeilColor);
    painter.drawImage(rect(), mBitmap);
}

// A desktop window resizes: the bitmap follows the view's size and pixel ratio.
void QZ_AreaAlertDrawView::resizeEvent(QResizeEvent *)
{
    makeBitmap();
    rebuildPath();
}

void QZ_AreaAlertDrawView::makeBitmap()
{
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: a 300 x 200 view at ratio 2 gets a 600 x 400 image. Setting the
    // ratio on the image lets strokeSegment go on drawing in view coordinates.
    mBitmap = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    mBitmap.setDevicePixelRatio(ratio);
    mBitmap.fill(Qt::transparent);
}

bool QZ_AreaAlertDrawView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return true;
        // Any one finger of the event, as one stroke.
        const QPointF point = touch->points().first().position();
        if (event->type() == QEvent::TouchBegin)
            touchBegan(point);
        else if (event->type() == QEvent::TouchUpdate)
            touchMoved(point);
        else
            touchEnded();
        // Accepting the begin event is what makes Qt send the updates and the end of the same
        // touch here.
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void QZ_AreaAlertDrawView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        touchBegan(event->position());
}

void QZ_AreaAlertDrawView::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no single button, so the buttons held down are tested instead.
    if (event->buttons() & Qt::LeftButton)
        touchMoved(event->position());
}

void QZ_AreaAlertDrawView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        touchEnded();
}

void QZ_AreaAlertDrawView::touchBegan(const QPointF &point)
{
    mStroke.begin(point);
}

void QZ_AreaAlertDrawView::touchMoved(const QPointF &point)
{
    // Read before move() is called, which can add the new point; read afterwards, the segment
    // could start and end in the same place.
    const QPointF last = mStroke.points().isEmpty() ? QPointF() : mStroke.points().last();
    switch (mStroke.move(point)) {
    case QZ_FenceStroke::Move::Ignored:
        return;
    case QZ_FenceStroke::Move::Taken:
        strokeSegment(last, point);
        update();
        return;
    // Reported at once, with the finger still down.
    case QZ_FenceStroke::Move::Closed:
        rebuildPath();
        emit touchEndInDrawViewPoints(mStroke.isUsable(), mStroke.points());
        return;
    }
}

void QZ_AreaAlertDrawView::touchEnded()
{
    // Cleared while the finger was down, or already closed: nothing to judge or report.
    if (!mStroke.isClosed() && mStroke.end()) {
        rebuildPath();
        emit touchEndInDrawViewPoints(mStroke.isUsable(), mStroke.points());
    }
    update();
}

void QZ_AreaAlertDrawView::strokeSegment(const QPointF &from, const QPointF &to)
{
    QPainter painter(&mBitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QZ_AppColors::kActionBlue, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
}

void QZ_AreaAlertDrawView::rebuildPath()
{
    mBitmap.fill(Qt::transparent);
    const QList<QPointF> &points = mStroke.points();
    // The modulo joins the last point to the first: four points give the segments 0-1, 1-2, 2-3
    // and 3-0. With no points the loop does not run and the bitmap stays clear.
    for (qsizetype i = 0; i < points.size(); ++i)
        strokeSegment(points.at(i), points.at((i + 1) % points.size()));
    update();
}
