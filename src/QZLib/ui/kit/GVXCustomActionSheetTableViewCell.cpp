/*
 * Lays out one action sheet row by hand and switches its look between checked and unchecked; the
 * owner sets the title through the label and calls setChecked whenever the choice moves.
 */
#include "GVXCustomActionSheetTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

GVXCustomActionSheetTableViewCell::GVXCustomActionSheetTableViewCell(QWidget *parent)
    : QWidget(parent), mTitleLabel(new QLabel(this)), mCheckImageView(new QLabel(this)), mLineImg(new QWidget(this))
{
    setFixedHeight(kHeight);
    mTitleLabel->setObjectName(QStringLiteral("titleLabel"));
    mTitleLabel->setFont(QZ_ViewStyle::systemFont(14));
    mCheckImageView->setObjectName(QStringLiteral("checkImageView"));
    mCheckImageView->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_sheet_check.png")));
    mCheckImageView->setAlignment(Qt::AlignCenter);
    mLineImg->setObjectName(QStringLiteral("lineImg"));
    mLineImg->setAttribute(Qt::WA_StyledBackground);
    initLocalizable();
    // Gives a new row its grey, unmarked look, since the label has no colour before this.
    setChecked(false);
}

void GVXCustomActionSheetTableViewCell::initLocalizable()
{
    mLineImg->setStyleSheet(QStringLiteral("background-color: %1;").arg(QZ_AppColors::kSheetLine.name()));
}

void GVXCustomActionSheetTableViewCell::setChecked(bool checked)
{
    mCheckImageView->setVisible(checked);
    // Changes the weight on a copy of the current font, so the size set in the constructor stays.
    QFont font = mTitleLabel->font();
    font.setBold(checked);
    mTitleLabel->setFont(font);
    mTitleLabel->setStyleSheet(checked ? QStringLiteral("color: %1;").arg(QZ_AppColors::kStrongText.name()) : QStringLiteral("color: #A7A7A7;"));
}

void GVXCustomActionSheetTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a width of 335 the title spans 10 to 295 and the mark 300 to 330. Both stop one pixel
    // short of the bottom, where the line lies.
    mTitleLabel->setGeometry(10, 0, width() - 50, kHeight - 1);
    mCheckImageView->setGeometry(width() - 35, 0, 30, kHeight - 1);
    mLineImg->setGeometry(0, kHeight - 1, width(), 1);
}
