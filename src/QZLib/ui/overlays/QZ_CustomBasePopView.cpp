/*
 * Lays a catcher with a white card over a window, pops the card in and removes the whole view once
 * it is dismissed. fadeIn() finds a parent if there is none and lays the card out before
 * animating, because the pop-in scales from the card's current geometry. A tap beside the card
 * emits the answer and then leaves through fadeOut(), the same way out as cancelling.
 */
#include "QZ_CustomBasePopView.h"

#include "QZ_CardAnimation.h"
#include "QZ_KeyWindow.h"
#include "RVZPromptView.h"

#include <QMouseEvent>

QZ_CustomBasePopView *QZ_CustomBasePopView::customPopViewWithDelegateWithImei(QObject *, const QString &)
{
    return new QZ_CustomBasePopView;
}

QZ_CustomBasePopView::QZ_CustomBasePopView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QZ_CustomBasePopView"));
    mTopView_ = new QWidget(this);
    mTopView_->setObjectName(QStringLiteral("mTopView"));
    mTopView_->setAttribute(Qt::WA_StyledBackground);
    mTopView_->setStyleSheet(QStringLiteral("#mTopView { background: white; border-radius: 4px; }"));
    layoutForSize(parent ? parent->size() : QZ_KeyWindow::screenSize());
}

void QZ_CustomBasePopView::layoutForSize(const QSize &screen)
{
    resize(screen);
    QRect card(0, 0, screen.width() - 40, 200);
    // The card's centre is 60 above the middle: on a 400 by 800 screen the card is 360 wide and
    // centred on (200, 340).
    card.moveCenter(QPoint(screen.width() / 2, screen.height() / 2 - 60));
    mTopView_->setGeometry(card);
}

void QZ_CustomBasePopView::fadeIn()
{
    if (!parentWidget()) {
        QWidget *window = QZ_KeyWindow::window();
        if (!window) {
            // With no window to appear on, the pop-up deletes itself, so the caller's pointer is
            // not valid after the event loop runs again.
            deleteLater();
            return;
        }
        setParent(window);
        layoutForSize(window->size());
    }
    // Changing the parent hides a widget, so this has to come after setParent().
    show();
    raise();
    RVZPromptView::keepClearOfOpenCards(window());
    QZ_CardAnimation::popIn(mTopView_);
}

void QZ_CustomBasePopView::fadeOut()
{
    if (mFading)
        return;
    mFading = true;
    // Taps during the shrink go through to the screen behind, so they cannot produce a second
    // answer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QZ_CardAnimation::shrinkAway(mTopView_, {}, [this] {
        hide();
        deleteLater();
    });
}

void QZ_CustomBasePopView::cancelBtnAction()
{
    fadeOut();
}

void QZ_CustomBasePopView::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the catcher keeps taps from reaching the screen behind
}

void QZ_CustomBasePopView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only a tap on the catcher itself counts: not the card, nor anything inside it.
    if (childAt(event->position().toPoint()) != nullptr)
        return;
    // Emitted before the fade starts, while the sender is still fully alive for a directly
    // connected slot.
    emit customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(this, kTappedOutside, mImei_, QVariant());
    fadeOut();
}
