/*
 * Builds a category row whose title is set at construction, and stretches its card to the row's
 * width on each resize.
 */
#include "QZ_RX27HabitTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

QZ_RX27HabitTableViewCell::QZ_RX27HabitTableViewCell(const QString &title, QWidget *parent)
    : QZ_TapRow(parent), mTitleLabel_(new QLabel(title, this))
{
    setObjectName(QStringLiteral("QZ_RX27HabitTableViewCell"));
    resize(375, kHeight);
    mTitleLabel_->setObjectName(QStringLiteral("mTitleLabel"));
    mTitleLabel_->setAlignment(Qt::AlignCenter);
    mTitleLabel_->setFont(QZ_ViewStyle::systemFont(18));
    mTitleLabel_->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 20px; }")
        .arg(QZ_AppColors::kHighlightBlue.name()));
    // Taps reach the row.
    mTitleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_RX27HabitTableViewCell::resizeEvent(QResizeEvent *)
{
    // A row 375 wide gets a card 345 wide and 80 high; the 10 points left above it keep it apart
    // from the card before.
    mTitleLabel_->setGeometry(15, 10, width() - 30, kHeight - 10);
}
