/*
 * Builds three checkable buttons over one background and keeps the mode nowhere but in their
 * checked states. A click goes out through modeTapped with the button and its tag. The receiver
 * confirms the change by calling resetBtnSelectedWithBtn, and selectedMode then reads the result
 * back from the buttons.
 */
#include "QZ_LocationModeBar.h"

#include "QZ_ViewStyle.h"

#include <QHash>
#include <QPushButton>

namespace {
constexpr int kModeButtonWidth = 50;
}

QZ_LocationModeBar::QZ_LocationModeBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("modeBar"));
    resize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("#modeBar { border-image: url(:/images/qzloc_TypeBg.svg); }"));
    setAttribute(Qt::WA_StyledBackground);
    // Listed all, watch, phone; laid out left to right watch, phone, all.
    const QList<std::pair<int, QString>> modes{
        {AllMode, QStringLiteral("qzloc_locAll.png")},
        {WatchMode, QStringLiteral("qzloc_locChild.png")},
        {PhoneMode, QStringLiteral("qzloc_locSelf.png")},
    };
    const QHash<int, int> centreX{{WatchMode, 25}, {PhoneMode, 75}, {AllMode, 125}};
    for (const auto &[tag, image] : modes) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("mode%1").arg(tag));
        button->setProperty("tag", tag);
        button->setCheckable(true);
        button->setIcon(QIcon(QZ_ViewStyle::image(image)));
        button->setIconSize(QSize(30, 30));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; border-radius: 6px; }"
                                             "QPushButton:checked { background: rgba(47, 124, 192, 60); }"));
        // A centre of 75 less half of 50 gives x 50, so the three buttons sit edge to edge and
        // fill the 150 of kWidth.
        button->setGeometry(centreX.value(tag) - kModeButtonWidth / 2, 0, kModeButtonWidth, kHeight);
        // The button's own toggle is undone: the mode entry decides the selection.
        connect(button, &QPushButton::clicked, this, [this, button, tag] {
            // A checkable button has already flipped when clicked arrives. Flipping it back lets
            // the receiver tell a second tap on the selected mode from a first one.
            button->setChecked(!button->isChecked());
            emit modeTapped(button, tag);
        });
        mModeButtons << button;
    }
    // Index 1 is the watch button by the list order above. Checking it in code emits no clicked,
    // so no modeTapped goes out.
    mModeButtons.at(1)->setChecked(true);
}

int QZ_LocationModeBar::selectedMode() const
{
    for (QPushButton *button : mModeButtons)
        if (button->isChecked())
            return button->property("tag").toInt();
    return 0;
}

void QZ_LocationModeBar::resetBtnSelectedWithBtn(QPushButton *button)
{
    // A null or foreign pointer matches no button and clears them all, after which selectedMode()
    // gives 0.
    for (QPushButton *each : mModeButtons)
        each->setChecked(each == button);
}
