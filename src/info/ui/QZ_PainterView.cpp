/*
 * Collects points into strokes, one per touch key, and paints them. A stroke lives in
 * mSquigglesDic from touchBegan until touchEnded moves it to mFinishSquiggles and paints it into
 * the cached picture, or touchCancelled drops it. Mouse and touch events both feed these four
 * methods. Painting puts the cached picture down first and the live strokes over it.
 */
#include "QZ_PainterView.h"

#include "QZ_TouchScrolling.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>

QZ_PainterView::QZ_PainterView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    // A stroke signs, never scrolls the form the pad sits in.
    QZ_TouchScrolling::keepOwnDrag(this);
    setAttribute(Qt::WA_TranslucentBackground);
}

bool QZ_PainterView::hasMark() const
{
    return std::any_of(mFinishSquiggles.cbegin(), mFinishSquiggles.cend(), [](const QZ_SquiggleMode &s) { return s.leavesMark(); });
}

void QZ_PainterView::resetView()
{
    mSquigglesDic.clear();
    mFinishSquiggles.clear();
    repaintFinished();
    update();
}

void QZ_PainterView::touchBegan(quintptr key, const QPointF &point)
{
    QZ_SquiggleMode squiggle;
    squiggle.setLineWidth(mLineWidth);
    squiggle.setStrokeColor(mColor);
    squiggle.addPoint(point);
    // Colour and width are fixed at the start of the stroke, so setColor and erase affect later
    // strokes only. A key already in use has its live stroke replaced.
    mSquigglesDic.insert(key, squiggle);
}

void QZ_PainterView::touchMoved(quintptr key, const QPointF &point)
{
    const auto found = mSquigglesDic.find(key);
    if (found == mSquigglesDic.end())
        return;
    const QPointF previous = found->pointsArray().last();
    found->addPoint(point);
    const qreal w = mLineWidth;
    // With width 5, a move from (10, 10) to (14, 7) gives left 5, top 2, width 4 + 10 = 14 and
    // height 3 + 10 = 13. Rounding goes outwards, so no edge pixel is missed.
    mLastDirty = QRectF(std::min(point.x(), previous.x()) - w, std::min(point.y(), previous.y()) - w,
                        std::abs(point.x() - previous.x()) + 2 * w, std::abs(point.y() - previous.y()) + 2 * w)
                     .toAlignedRect();
    update(mLastDirty);
}

void QZ_PainterView::touchEnded(quintptr key)
{
    const auto found = mSquigglesDic.find(key);
    if (found == mSquigglesDic.end())
        return;
    // Has to be worked out before the append, after which hasMark would already count this stroke.
    // The signal therefore comes once, and again only after resetView has emptied the list.
    const bool firstMark = !hasMark() && found->leavesMark();
    mFinishSquiggles.append(*found);
    mSquigglesDic.erase(found);
    // The picture does not change: the stroke moves from the live ones into the painted ones.
    QPainter painter(&mFinishedPicture);
    drawSquiggle(mFinishSquiggles.last(), painter);
    if (firstMark)
        emit marked();
}

void QZ_PainterView::touchCancelled(quintptr key)
{
    // The whole stroke disappears, not just its newest segment, so the full view is repainted.
    if (mSquigglesDic.remove(key))
        update();
}

bool QZ_PainterView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        for (const QEventPoint &point : static_cast<QTouchEvent *>(event)->points()) {
            const auto key = quintptr(point.id());
            if (point.state() == QEventPoint::Pressed)
                touchBegan(key, point.position());
            else if (point.state() == QEventPoint::Updated)
                touchMoved(key, point.position());
            else if (point.state() == QEventPoint::Released)
                touchEnded(key);
        }
        // Accepting the touch keeps its updates coming and stops Qt from turning it into mouse
        // events, which would draw a second stroke under kMouseKey.
        return true;
    case QEvent::TouchCancel: {
        // Works on a copy of the keys, since touchCancelled removes entries from the hash. A
        // stroke drawn by the mouse goes on.
        const QList<quintptr> keys = mSquigglesDic.keys();
        for (quintptr key : keys)
            if (key != kMouseKey)
                touchCancelled(key);
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void QZ_PainterView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        touchBegan(kMouseKey, event->position());
}

void QZ_PainterView::mouseMoveEvent(QMouseEvent *event)
{
    // Without an earlier left press there is no stroke under this key, and touchMoved returns at
    // once.
    touchMoved(kMouseKey, event->position());
}

void QZ_PainterView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        touchEnded(kMouseKey);
}

void QZ_PainterView::drawSquiggle(const QZ_SquiggleMode &squiggle, QPainter &painter)
{
    const QList<QPointF> &points = squiggle.pointsArray();
    // A tap without movement has one point and so paints nothing, though it stays in the finished
    // list.
    if (points.size() < 2)
        return;
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(squiggle.strokeColor(), squiggle.lineWidth()));
}

void QZ_PainterView::repaintFinished()
{
    // At the screen's density, so finished strokes stay as sharp as the one being drawn.
    const qreal ratio = devicePixelRatioF();
    // A view of 300 x 200 points at ratio 2 gets 600 x 400 pixels; the ratio set below lets
    // strokes be painted in view coordinates. An empty view still gets at least one point each
    // way, because a painter cannot open on a null pixmap.
    mFinishedPicture = QPixmap(size().expandedTo(QSize(1, 1)) * ratio);
    mFinishedPicture.setDevicePixelRatio(ratio);
    mFinishedPicture.fill(Qt::transparent);
    QPainter painter(&mFinishedPicture);
    for (const QZ_SquiggleMode &squiggle : std::as_const(mFinishSquiggles))
        drawSquiggle(squiggle, painter);
}

void QZ_PainterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    repaintFinished();
}

void QZ_PainterView::paintEvent(QPaintEvent *event)
{
    if (!qFuzzyCompare(mFinishedPicture.devicePixelRatio(), devicePixelRatioF()))
        repaintFinished(); // moved to a screen of another density
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.drawPixmap(0, 0, mFinishedPicture);
    for (const QZ_SquiggleMode &squiggle : std::as_const(mSquigglesDic))
        drawSquiggle(squiggle, painter);
}
