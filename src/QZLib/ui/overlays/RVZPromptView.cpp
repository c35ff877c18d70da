/*
 * Gives a toast its whole life in showInfo(): measure the text, place the widget, fade it in and
 * schedule fadeAway(). The end of the fade, a newer toast and the loss of the screen it belongs to
 * all finish in remove(). The text box measured at the start is kept in fontSize_ and sets both
 * the widget's size and the area paintEvent() draws the text in.
 */
#include "RVZPromptView.h"

#include "QZ_CustomTitleAlertView.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>

RVZPromptView *RVZPromptView::showInfo(const QString &info, const QColor &bgColor, QWidget *inView, bool isCenter,
                                       float)
{
    if (!inView)
        return nullptr;
    const QFontMetricsF metrics(QZ_ViewStyle::systemFont(kFontPoints));
    // The rectangle limits wrapping, not the result: long text can measure higher than 100, hence
    // the caps on the next line.
    const QRectF measured =
        metrics.boundingRect(QRectF(0, 0, 300, 100), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, info);
    const QSizeF box(qMin<qreal>(measured.width(), 300), qMin<qreal>(measured.height(), 100));

    // One toast at a time: a new one replaces the one still showing at once.
    static QPointer<RVZPromptView> showing;
    // The guarded pointer turns null once a toast is deleted. One already removed but awaiting
    // deletion can be removed again without effect.
    if (showing)
        showing->remove();
    auto *toast = new RVZPromptView(QSizeF(box.width(), box.height() + 15), bgColor, info, inView);
    showing = toast;
    const QPointF centre = isCenter ? QPointF(inView->width() / 2.0, inView->height() / 2.0)
                                    : QPointF(inView->width() / 2.0, inView->height() - 80.0);
    toast->move(qRound(centre.x() - toast->width() / 2.0), qRound(centre.y() - toast->height() / 2.0));
    // Corrects the position just set, before show(), so the toast does not appear over a card
    // first and then jump.
    toast->stayClearOfAlerts();
    toast->show();
    toast->raise();
    toast->fadeTo(1.0, kFadeInMsecs);
    // The delay counts from the start of the fade-in: opaque at 300 ms, fading from 1000 ms, gone
    // at 2500 ms.
    QZ_Timing::singleShot(kFadeAwayDelayMsecs, toast, [toast] { toast->fadeAway(); });
    return toast;
}

RVZPromptView::RVZPromptView(const QSizeF &textBox, const QColor &bgColor, const QString &info, QWidget *parent)
    : QWidget(parent), bgcolor_(bgColor), info_(info), fontSize_(textBox)
{
    setObjectName(QStringLiteral("RVZPromptView"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks pass through to whatever lies under the toast.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A text measured 100 by 20 arrives as a box of 100 by 35 and gives a widget of 120 by 42.
    resize(qCeil(textBox.width() * 1.2), qCeil(textBox.height() * 1.2));
    mOpacity = new QGraphicsOpacityEffect(this);
    // Starts invisible, so the first fadeTo() has something to fade from.
    mOpacity->setOpacity(0.0);
    setGraphicsEffect(mOpacity);
}

void RVZPromptView::stayClearOfAlerts()
{
    constexpr int kGap = 12;
    // Each card is tested against the position left by the move before it; only the vertical
    // position changes.
    for (const QRect &card : QZ_CustomTitleAlertView::openCardsOver(parentWidget())) {
        if (!geometry().intersects(card))
            continue;
        // Below the card when there is room, else above it.
        const int below = card.bottom() + 1 + kGap;
        // QRect::bottom() is the last row inside the card, hence the 1 in the sum above. A card at
        // 200 with height 100 gives 299 + 1 + 12 = 312; a toast 42 high goes there if the view is
        // at least 354 high, else to 200 - 12 - 42 = 146.
        move(x(), below + height() <= parentWidget()->height() ? below : card.top() - kGap - height());
    }
}

void RVZPromptView::keepClearOfOpenCards(QWidget *window)
{
    if (!window)
        return;
    for (RVZPromptView *toast : window->findChildren<RVZPromptView *>()) {
        toast->stayClearOfAlerts();
        toast->raise();
    }
}

void RVZPromptView::fadeTo(qreal opacity, qint64 msecs)
{
    // No start value is set, so the animation begins at whatever opacity the toast has now.
    auto *animation = new QPropertyAnimation(mOpacity, "opacity", this);
    animation->setDuration(int(msecs));
    animation->setEndValue(opacity);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void RVZPromptView::fadeAway()
{
    fadeTo(0.0, kFadeAwayMsecs);
    // Waits as long as the fade lasts, so the widget is removed when it has become invisible.
    QZ_Timing::singleShot(kFadeAwayMsecs, this, [this] { remove(); });
}

void RVZPromptView::remove()
{
    if (mScreen)
        mScreen->removeEventFilter(this);
    hide();
    // Leaves the window at once, so keepClearOfOpenCards() no longer finds it. Deletion is
    // deferred because this can run inside the toast's own eventFilter().
    setParent(nullptr);
    deleteLater();
}

void RVZPromptView::belongTo(QWidget *screen)
{
    if (!screen)
        return;
    mScreen = screen;
    screen->installEventFilter(this);
    connect(screen, &QObject::destroyed, this, &RVZPromptView::remove);
}

bool RVZPromptView::eventFilter(QObject *watched, QEvent *event)
{
    // Only the hiding of the tied screen counts. The event is passed on, not swallowed, so the
    // screen still handles it.
    if (watched == mScreen && event->type() == QEvent::Hide)
        remove();
    return QWidget::eventFilter(watched, event);
}

void RVZPromptView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 4, 4);
    // Only the card is translucent; the opacity goes back to 1 for the text. The fade effect
    // applies on top of both.
    painter.setOpacity(0.8);
    painter.fillPath(card, bgcolor_);

    painter.setOpacity(1.0);
    painter.setPen(Qt::white);
    painter.setFont(QZ_ViewStyle::systemFont(kFontPoints));
    const QRectF textRect((width() - fontSize_.width()) / 2.0, 10, fontSize_.width(), fontSize_.height());
    const QFontMetricsF metrics(painter.font());
    // The text box is at most 100 points high: what does not fit ends in an ellipsis.
    const int maxLines = qMax(1, int(textRect.height() / metrics.lineSpacing()));
    // The width allowed is that of all lines together: a box 300 wide and 115 high with 20 per
    // line holds 5 lines, so the text is cut at 1500.
    const QString shown = metrics.elidedText(info_, Qt::ElideRight, textRect.width() * maxLines);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);
}
