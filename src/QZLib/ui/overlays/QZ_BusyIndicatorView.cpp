/*
 * Covers a parent widget with a translucent layer and paints a centred dark bezel holding a
 * spinner, a label or both. Showing and hiding run through one opacity effect, and mShown records
 * the latest request, so a fade that ends late can tell whether it still applies. Hiding, at once,
 * faded or delayed, ends in one place that stops the spinner, emits wasHidden and, if asked,
 * deletes the widget.
 */
#include "QZ_BusyIndicatorView.h"

#include "QZ_CustomTitleAlertView.h"
#include "QZ_ViewStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QtMath>

namespace {
constexpr int kSpinnerSide = 37;
constexpr int kSpokes = 12;
const QFont labelFont()
{
    return QZ_ViewStyle::boldSystemFont(16);
}
} // namespace

QZ_BusyIndicatorView::QZ_BusyIndicatorView(QWidget *view, Mode mode) : QWidget(view), mMode(mode)
{
    setObjectName(QStringLiteral("QZ_BusyIndicatorView"));
    setAttribute(Qt::WA_TranslucentBackground);
    if (view) {
        setGeometry(view->rect());
        // The filter reports the parent's resizes, which a child widget does not follow by itself.
        view->installEventFilter(this);
    }
    mOpacity = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(mOpacity);
    // Twelve steps of 80 ms make one turn in 960 ms.
    mSpinTimer.setInterval(80);
    connect(&mSpinTimer, &QTimer::timeout, this, [this] {
        mSpinnerStep = (mSpinnerStep + 1) % kSpokes;
        update();
    });
    mHideTimer.setSingleShot(true);
    QWidget::hide();
}

void QZ_BusyIndicatorView::setLabelText(const QString &text)
{
    mLabelText = text;
    update();
}

void QZ_BusyIndicatorView::setMargin(int margin)
{
    mMargin = margin;
    update();
}

void QZ_BusyIndicatorView::setYOffset(int yOffset)
{
    mYOffset = yOffset;
    update();
}

void QZ_BusyIndicatorView::setIgnoresTouches(bool ignores)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

// Sized from the content, so label, margin or offset changes need only a repaint. A spinner
// without a label and a margin of 20 gives 37 + 40 = 77 on each side.
QRect QZ_BusyIndicatorView::bezelRect() const
{
    const QFontMetrics metrics(labelFont());
    const int textWidth = mLabelText.isEmpty() ? 0 : metrics.horizontalAdvance(mLabelText);
    const int textHeight = mLabelText.isEmpty() ? 0 : metrics.height();
    int contentWidth = textWidth;
    int contentHeight = textHeight;
    if (mMode == Mode::Spinner) {
        contentWidth = qMax(contentWidth, kSpinnerSide);
        contentHeight += kSpinnerSide + (textHeight ? 4 : 0);
    }
    // Leaves 4 points free at each side of the view: 320 wide with a margin of 20 caps the content
    // at 272 and the bezel at 312. A longer label is elided when painted.
    contentWidth = qMin(contentWidth, width() - 2 * mMargin - 8);
    QRect bezel(0, 0, contentWidth + 2 * mMargin, contentHeight + 2 * mMargin);
    // Keeps a spinner's bezel at least as wide as it is high; a long label may still make it
    // wider.
    if (mMode == Mode::Spinner)
        bezel.setWidth(qMax(bezel.width(), bezel.height()));
    bezel.moveCenter(QPoint(width() / 2, height() / 2 + mYOffset));
    return bezel;
}

void QZ_BusyIndicatorView::showAnimated(bool animated)
{
    // Cancels a pending delayed hide, which would otherwise close the newly shown view.
    mHideTimer.stop();
    mShown = true;
    // Set before the widget becomes visible, so a faded show does not flash at full opacity first.
    mOpacity->setOpacity(animated ? 0.0 : 1.0);
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    QWidget::show();
    raise();
    // Must follow raise(), which would put this view back on top of its siblings.
    QZ_CustomTitleAlertView::stackUnderOpenAlerts(this);
    if (mMode == Mode::Spinner)
        mSpinTimer.start();
    if (animated) {
        // No start value is given, so the fade runs from the opacity at that moment, 0 here.
        auto *fade = new QPropertyAnimation(mOpacity, "opacity", this);
        fade->setDuration(int(kAnimationMsecs));
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void QZ_BusyIndicatorView::hideAnimated(bool animated)
{
    mHideTimer.stop();
    // A repeated hide stops here, so wasHidden is not emitted twice for one showing.
    if (!mShown)
        return;
    mShown = false;
    if (!animated) {
        finishHiding();
        return;
    }
    auto *fade = new QPropertyAnimation(mOpacity, "opacity", this);
    fade->setDuration(int(kAnimationMsecs));
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this] {
        // If the view was shown again during the fade, mShown is true and the hide is dropped.
        if (!mShown)
            finishHiding();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void QZ_BusyIndicatorView::hideAnimatedAfterDelay(bool animated, qint64 delayMsecs)
{
    // Each call connects a new lambda; without dropping the old one, a timeout would also run
    // earlier requests with their own animated flag.
    mHideTimer.disconnect(this);
    connect(&mHideTimer, &QZ_Timer::timeout, this, [this, animated] { hideAnimated(animated); });
    mHideTimer.start(delayMsecs);
}

void QZ_BusyIndicatorView::finishHiding()
{
    mSpinTimer.stop();
    QWidget::hide();
    emit wasHidden();
    if (mRemoveOnHide) {
        // Detached at once, so the parent no longer counts it as a child; deletion waits for the
        // event loop because callers up the stack may still be using the object.
        setParent(nullptr);
        deleteLater();
    }
}

bool QZ_BusyIndicatorView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void QZ_BusyIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bezel = bezelRect();
    QPainterPath path;
    path.addRoundedRect(QRectF(bezel), 10, 10);
    painter.fillPath(path, QColor(0, 0, 0, 204));

    int textTop = bezel.top() + mMargin;
    if (mMode == Mode::Spinner) {
        const QPointF centre(bezel.center().x() + 0.5, bezel.top() + mMargin + kSpinnerSide / 2.0);
        for (int i = 0; i < kSpokes; ++i) {
            // Counts the steps since a spoke was the brightest. At step 3, spoke 3 has age 0 and
            // alpha 1, spoke 2 age 1 and about 0.93, spoke 4 age 11 and about 0.22, so the tail
            // trails clockwise motion.
            const int age = (mSpinnerStep - i + kSpokes) % kSpokes;
            QColor spoke(Qt::white);
            spoke.setAlphaF(1.0f - float(age) / kSpokes * 0.85f);
            painter.setPen(QPen(spoke, 3, Qt::SolidLine, Qt::RoundCap));
            const qreal angle = qDegreesToRadians(360.0 * i / kSpokes);
            // Angle 0 points up, since y grows downwards, and larger angles go clockwise.
            const QPointF direction(qSin(angle), -qCos(angle));
            painter.drawLine(centre + direction * 9, centre + direction * 17);
        }
        textTop += kSpinnerSide + 4;
    }
    if (!mLabelText.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(labelFont());
        const QRect textRect(bezel.left() + mMargin, textTop, bezel.width() - 2 * mMargin,
                             QFontMetrics(labelFont()).height());
        painter.drawText(textRect, Qt::AlignCenter,
                         QFontMetrics(labelFont()).elidedText(mLabelText, Qt::ElideRight, textRect.width()));
    }
}
