/*
 * Lays out a back button, a more button and a centred title for a fixed size given at
 * construction. Clicks are passed on as backTapped and moreTapped, and the owner decides what they
 * do. Positions are worked out once, in the constructor, and the title's width depends on where
 * the two buttons were put.
 */
#include "QZ_LocationTitleBar.h"

#include "QZ_NavigationController.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

QZ_LocationTitleBar::QZ_LocationTitleBar(const QSize &size, const QString &title, QWidget *parent)
    : QWidget(parent), mBack(new QPushButton(this)), mMore(new QPushButton(this))
{
    const int width = size.width();
    const int height = size.height();
    setObjectName(QStringLiteral("locationTitleBar"));
    setGeometry(0, 0, width, height);
    setStyleSheet(QStringLiteral("#locationTitleBar { border-image: url(:/images/qznavi_bg.svg); }"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);

    mBack->setObjectName(QStringLiteral("backBtn"));
    mBack->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qznav_back.png"))));
    mBack->setGeometry(0, 0, 44, height);
    mMore->setObjectName(QStringLiteral("moreBtn"));
    mMore->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qz_more.png"))));
    mMore->setIconSize(QSize(30, 30));
    // Puts the button's centre about 27 from the right edge: a width of 320 gives x 320 - 27 - 27
    // = 266.
    mMore->setGeometry(width - 27 - 55 / 2, (height - 40) / 2, 55, 40);
    for (QPushButton *button : {mBack, mMore}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    }
    connect(mBack, &QPushButton::clicked, this, &QZ_LocationTitleBar::backTapped);
    connect(mMore, &QPushButton::clicked, this, &QZ_LocationTitleBar::moreTapped);

    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("locationTitle"));
    label->setFont(QZ_NavigationController::navigationTitleFont());
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QZ_ViewStyle::naviTextColor().name()));
    label->setAlignment(Qt::AlignCenter);
    // The label covers the space between the buttons, so mouse events are let through to what lies
    // beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centred on the bar, as the navigation bar centres its titles.
    const int half = std::min(width / 2 - mBack->geometry().right() - 1, mMore->x() - width / 2);
    // half is the smaller free space on either side of the middle, so the title stays centred and
    // clears both buttons. With a width of 320 the left allows 160 - 43 - 1 = 116 and the right
    // 266 - 160 = 106, giving a label 212 wide from x 54.
    label->setGeometry(width / 2 - half, 0, 2 * half, height);
}
