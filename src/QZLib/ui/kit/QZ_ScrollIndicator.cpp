/*
 * Draws an overlay bar for each direction of a scroll area, driven by the area's own scroll bars,
 * which keep their value and range though they are never shown. A changed value runs flash, which
 * places the bar, shows it fully and restarts the fade; a changed range or a resize runs only
 * place. Opacity ties it together: it sets both the paint's strength and whether the widget is
 * visible.
 */
#include "QZ_ScrollIndicator.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSequentialAnimationGroup>

namespace {
const char *const kIndicated = "qzScrollIndicated";
constexpr int kShortestLength = 20;
} // namespace

void QZ_ScrollIndicator::install(QAbstractScrollArea *area)
{
    if (area->property(kIndicated).toBool())
        return;
    // The mark sits on the area itself and so lasts as long as it does. The two indicators are the
    // area's children and are deleted with it, so no pointer is kept.
    area->setProperty(kIndicated, true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new QZ_ScrollIndicator(area, Qt::Vertical);
    new QZ_ScrollIndicator(area, Qt::Horizontal);
}

QZ_ScrollIndicator::QZ_ScrollIndicator(QAbstractScrollArea *area, Qt::Orientation orientation)
    : QWidget(area), mArea(area), mOrientation(orientation), mFade(new QSequentialAnimationGroup(this))
{
    setObjectName(orientation == Qt::Vertical ? QStringLiteral("qzVerticalScrollIndicator")
                                              : QStringLiteral("qzHorizontalScrollIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    mFade->addAnimation(new QPauseAnimation(kFadeDelayMsecs, mFade));
    // No start value is given, so the fade begins from the opacity held when the pause ends.
    auto *fade = new QPropertyAnimation(this, "opacity", mFade);
    fade->setDuration(kFadeMsecs);
    fade->setEndValue(0.0);
    mFade->addAnimation(fade);
    connect(bar(), &QScrollBar::valueChanged, this, &QZ_ScrollIndicator::flash);
    connect(bar(), &QScrollBar::rangeChanged, this, &QZ_ScrollIndicator::place);
    area->installEventFilter(this);
    hide();
}

QScrollBar *QZ_ScrollIndicator::bar() const
{
    return mOrientation == Qt::Vertical ? mArea->verticalScrollBar() : mArea->horizontalScrollBar();
}

void QZ_ScrollIndicator::setOpacity(qreal opacity)
{
    mOpacity = opacity;
    // The fade's last step, 0, hides the widget, and content that fits entirely keeps it hidden at
    // any opacity.
    setVisible(opacity > 0 && bar()->maximum() > bar()->minimum());
    update();
}

bool QZ_ScrollIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mArea && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return false;
}

// Along the viewport's far edge: its length the share of the content in view, its place the
// share scrolled.
void QZ_ScrollIndicator::place()
{
    const QScrollBar *scroll = bar();
    const QRect view = mArea->viewport()->geometry();
    const bool vertical = mOrientation == Qt::Vertical;
    const int track = (vertical ? view.height() : view.width()) - 2 * kInset;
    const int range = scroll->maximum() - scroll->minimum();
    // Nothing to scroll or no room to draw; leaving here also keeps range from being a zero
    // divisor below.
    if (track <= 0 || range <= 0) {
        hide();
        return;
    }
    const int page = scroll->pageStep();
    // With a track of 400, a page of 400 and a range of 1200, the length is 400 * 400 / 1600 =
    // 100, and a value of 600 puts it 300 * 600 / 1200 = 150 along. The products are 64-bit so
    // that very tall content does not overflow.
    const int length = qMax(kShortestLength, int(qint64(track) * page / qMax(1, range + page)));
    const int along = int(qint64(track - length) * (scroll->value() - scroll->minimum()) / range);
    if (vertical)
        setGeometry(view.right() - kInset - kThickness + 1, view.top() + kInset + along, kThickness, length);
    else
        setGeometry(view.left() + kInset + along, view.bottom() - kInset - kThickness + 1, length, kThickness);
}

void QZ_ScrollIndicator::flash()
{
    place();
    // Starting a running animation does nothing, so it is stopped first; each further movement
    // then gets the whole pause again.
    mFade->stop();
    setOpacity(1);
    raise();
    mFade->start();
}

void QZ_ScrollIndicator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(128 * mOpacity)));
    const qreal radius = kThickness / 2.0;
    painter.drawRoundedRect(rect(), radius, radius);
}
