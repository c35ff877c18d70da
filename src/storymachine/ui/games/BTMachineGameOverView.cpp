/*
 * Builds a shaded, screen-sized widget with a fixed-size card in its middle, holding a message and
 * one button. Showing and hiding both go through BTWindowHelper, which gets the widget with its
 * tag already set. The button reports to the delegate and then hides the view, while a release
 * outside the card hides it without a report.
 */
#include "BTMachineGameOverView.h"

#include "BTWindowHelper.h"
#include "BTStretchButton.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

BTMachineGameOverView::BTMachineGameOverView(QWidget *parent) : QWidget(parent)
{
    const QSize screen = QZ_KeyWindow::screenSize();
    setGeometry(0, 0, screen.width(), screen.height());
    BTWindowHelper::setTag(this, kTag);
    setObjectName(QStringLiteral("BTMachineGameOverView"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute, so
    // the shade would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#BTMachineGameOverView { background: %1; }")
        .arg(QZ_AppColors::css(QZ_AppColors::kStoryShade)));

    auto *card = new QLabel(this);
    mCard = card;
    card->setGeometry((screen.width() - 265) / 2, (screen.height() - 240) / 2, 265, 240);
    card->setScaledContents(true);
    card->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("hardware_game_over_bg.png")));
    const int margin = qRound(KPScreen::transToKPSize(10));
    auto *text = new QLabel(QZ_Localizable::text("请根据vaz的语音提示内容进行奖惩。"), card);
    // Centred in the card's room above its button, where the message reads as the card's own.
    text->setGeometry(2 * margin, 2 * margin, 265 - 4 * margin, 171 - 2 * margin);
    // The label ends at the button's top whatever the margin is: with a margin of 10 it starts at
    // 20 and is 151 high, which gives 171.
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: black; font-size: 16px; background: transparent;"));
    // Caps of 18 by 15 points keep the button's rounded ends.
    auto *ok = new BTStretchButton(QZ_Localizable::text("知道了"),
                                   BundleUtil::imageFromBundleImageNamed(QStringLiteral("sleep_dialog_button_normal.png")),
                                   BundleUtil::imageFromBundleImageNamed(QStringLiteral("sleep_dialog_button_pressed.png")),
                                   QMargins(18, 15, 18, 15), card);
    ok->setGeometry(82, 171, 100, 39); // 82.5 points, rounded to whole ones
    ok->setObjectName(QStringLiteral("btOkButton"));
    ok->setTitleColor(QColor(224, 241, 208));
    ok->setFont(QZ_ViewStyle::systemFont(16));
    connect(ok, &QPushButton::clicked, this, &BTMachineGameOverView::btOkPressed);
}

void BTMachineGameOverView::btShow()
{
    BTWindowHelper::addSubview(this);
}

void BTMachineGameOverView::btHide()
{
    BTWindowHelper::removeSubview(this);
}

void BTMachineGameOverView::btOkPressed()
{
    // The delegate is optional: without one, as in showGameOverDialog, the button just closes the
    // card.
    if (mDelegate)
        mDelegate->btOkClick();
    btHide();
}

void BTMachineGameOverView::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the mask keeps taps from the screen behind
}

void BTMachineGameOverView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The card's geometry and the event's position are both in this widget's coordinates. The
    // release point alone decides, so a press begun on the card's picture and let go outside still
    // closes.
    if (!mCard->geometry().contains(event->position().toPoint()))
        btHide();
}
