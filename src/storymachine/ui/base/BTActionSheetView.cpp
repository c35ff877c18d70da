/*
 * Builds a full-window sheet with a dimming mask and a panel of rows at the bottom, then slides
 * the panel in and out. btShow hands the sheet to the key window; a row or a tap outside the panel
 * leads to btHide, whose animation ends in animationDidStop, which removes and deletes the sheet.
 * A sheet therefore serves one showing, and its creator must not use it after it has closed.
 */
#include "BTActionSheetView.h"

#include "BTWindowHelper.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>

BTActionSheetView::BTActionSheetView(const QStringList &titles, QWidget *parent)
    : QWidget(parent), mBtDatas(titles)
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    setGeometry(0, 0, w, h);
    BTWindowHelper::setTag(this, kTag);
    mBlackMaskView = new QWidget(this);
    mBlackMaskView->setObjectName(QStringLiteral("blackMaskView"));
    mBlackMaskView->setAttribute(Qt::WA_StyledBackground);
    mBlackMaskView->setStyleSheet(QStringLiteral("#blackMaskView { background: %1; }")
        .arg(QZ_AppColors::css(QZ_AppColors::kStoryShade)));
    mBlackMaskView->setGeometry(0, 0, w, h);
    // The mask lets mouse events through to the sheet itself, whose handlers decide whether a tap
    // closes it.
    mBlackMaskView->setAttribute(Qt::WA_TransparentForMouseEvents);

    const int row = qRound(KPScreen::transToKPSize(39));
    const int margin = qRound(KPScreen::transToKPSize(10));
    // An empty list still gets a panel one row high. On a 768 x 1024 screen a row is 43 pixels, so
    // three titles make 129 and the panel starts at 895.
    const int height = titles.isEmpty() ? row : row * int(titles.size());
    mAnimationView = new QWidget(this);
    mAnimationView->setObjectName(QStringLiteral("animationView"));
    mAnimationView->setAttribute(Qt::WA_StyledBackground);
    mAnimationView->setStyleSheet(QStringLiteral("#animationView { background: white; border-radius: 5px; }"));
    mAnimationView->setGeometry(0, h - height, w, height);
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), mAnimationView);
        button->setGeometry(margin, i * row, w - 2 * margin, row);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent;"
                                             " border: none; font-size: %2px; }")
                                  .arg(QZ_AppColors::kStoryButtonBlue.name())
                                  .arg(qRound(KPScreen::transToKPSize(17))));
        connect(button, &QPushButton::clicked, this, [this, i] { buttonPressed(i); });
        // The dividing line lies on the top edge of each row but the first, so there are none at
        // the panel's outer edges.
        if (i > 0) {
            auto *line = new QWidget(mAnimationView);
            line->setObjectName(QStringLiteral("separator"));
            line->setAttribute(Qt::WA_StyledBackground);
            line->setStyleSheet(QStringLiteral("background: rgb(240, 240, 240);"));
            line->setGeometry(margin, i * row, w - 2 * margin, 1);
        }
    }
}

void BTActionSheetView::btShow()
{
    BTWindowHelper::addSubview(this);
    // The constructor has already put the panel at its resting place, so that is where the slide
    // ends; it starts just below the sheet's lower edge.
    const QRect end = mAnimationView->geometry();
    auto *push = new QPropertyAnimation(mAnimationView, "pos", this);
    push->setDuration(kTransitionMsecs);
    push->setStartValue(QPoint(end.x(), height()));
    push->setEndValue(end.topLeft());
    push->start(QAbstractAnimation::DeleteWhenStopped);
}

void BTActionSheetView::btHide()
{
    // A second call, such as a tap during the closing animation, must not start another animation
    // and remove the sheet twice.
    if (mHiding)
        return;
    mHiding = true;
    // From here on neither the sheet nor its rows take the mouse, so no row can be chosen while it
    // closes; taps reach what lies behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *group = new QParallelAnimationGroup(this);
    auto *reveal = new QPropertyAnimation(mAnimationView, "pos", group);
    reveal->setDuration(kTransitionMsecs);
    // No start value is given, so the panel leaves from the position it has when the animation
    // starts.
    reveal->setEndValue(QPoint(mAnimationView->x(), height()));
    // A child widget has no opacity of its own in Qt, so the mask fades through an effect, which
    // the mask then owns.
    auto *fadeEffect = new QGraphicsOpacityEffect(mBlackMaskView);
    mBlackMaskView->setGraphicsEffect(fadeEffect);
    auto *fade = new QPropertyAnimation(fadeEffect, "opacity", group);
    fade->setDuration(kTransitionMsecs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    group->addAnimation(reveal);
    group->addAnimation(fade);
    connect(group, &QParallelAnimationGroup::finished, this, &BTActionSheetView::animationDidStop);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void BTActionSheetView::animationDidStop()
{
    BTWindowHelper::removeSubview(this);
}

void BTActionSheetView::buttonPressed(int index)
{
    // The delegate is told first, while the sheet is still up, so it can ask for the row's title.
    // The delegate is a raw pointer and must outlive the sheet or be reset.
    if (mDelegate)
        mDelegate->btActionSheetClickedButtonAtIndex(this, index);
    btHide();
}

void BTActionSheetView::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the mask keeps taps from the screen behind
}

void BTActionSheetView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release inside the panel but beside the rows, in the side margins, leaves the sheet open.
    if (!mAnimationView->geometry().contains(event->position().toPoint()))
        btHide();
}
