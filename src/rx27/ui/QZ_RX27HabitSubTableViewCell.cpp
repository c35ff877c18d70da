/*
 * Builds one habit row and lays it out by hand. showHabit sets the number, the name and the
 * button's visibility before it places the parts, since the name's width depends on whether the
 * button shows; a resize places them again.
 */
#include "QZ_RX27HabitSubTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_PeerText.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

QZ_RX27HabitSubTableViewCell::QZ_RX27HabitSubTableViewCell(QWidget *parent)
    : QZ_TapRow(parent), mIndexLabel_(new QLabel(this)), mNameLabel_(new QLabel(this)), mDeleteBtn_(new QPushButton(this))
{
    setObjectName(QStringLiteral("QZ_RX27HabitSubTableViewCell"));
    resize(375, kHeight);
    mIndexLabel_->setObjectName(QStringLiteral("mIndexLabel"));
    mIndexLabel_->setAlignment(Qt::AlignCenter);
    mIndexLabel_->setFont(QZ_ViewStyle::systemFont(16));
    // The badge starts left of the row, so only its right side shows rounded.
    mIndexLabel_->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 4px; }")
        .arg(QZ_AppColors::kHighlightBlue.name()));
    mNameLabel_->setObjectName(QStringLiteral("mNameLabel"));
    mNameLabel_->setFont(QZ_ViewStyle::systemFont(15));
    mNameLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    // Presses on the labels go through to the row, so a tap on the number or the name counts as a
    // tap on the habit.
    for (QLabel *label : {mIndexLabel_, mNameLabel_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    mDeleteBtn_->setObjectName(QStringLiteral("mDeleteBtn"));
    mDeleteBtn_->setFocusPolicy(Qt::NoFocus);
    mDeleteBtn_->setIcon(QZ_ViewStyle::image(QStringLiteral("qzlisten_delete.png")));
    mDeleteBtn_->setIconSize(QSize(24, 24));
    mDeleteBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
}

void QZ_RX27HabitSubTableViewCell::showHabit(int number, const QString &name, bool deletable)
{
    mIndexLabel_->setText(QString::number(number));
    mNameLabel_->setText(QZ_PeerText::forRow(name));
    mDeleteBtn_->setVisible(deletable);
    layoutContents();
}

void QZ_RX27HabitSubTableViewCell::resizeEvent(QResizeEvent *)
{
    layoutContents();
}

void QZ_RX27HabitSubTableViewCell::layoutContents()
{
    // The badge spans -4 to 20, which puts its left corners outside the row.
    mIndexLabel_->setGeometry(-4, 8, 24, 45);
    // isVisibleTo tells whether the button would show along with the row, so the width is right
    // even before the row itself is on screen. A row 375 wide gives the name 281 points with the
    // button and 331 without.
    const int nameRight = mDeleteBtn_->isVisibleTo(this) ? width() - kHeight : width() - 10;
    mNameLabel_->setGeometry(34, 20, nameRight - 34, 20);
    mDeleteBtn_->setGeometry(width() - kHeight, 0, kHeight, kHeight);
}
