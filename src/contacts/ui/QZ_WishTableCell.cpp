/*
 * Lays out the parts a wish row shares at fixed positions, with contentWidth setting the widths
 * and kRowHeight the height. The constructor gives the name and title labels provisional places
 * that overlap; fillNameAndTitle, which the text and voice rows call from their own fill methods,
 * then sizes the tag to its text and moves the title behind it.
 */
#include "QZ_WishTableCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {
} // namespace

QZ_WishTableCell::QZ_WishTableCell(int contentWidth, QWidget *parent)
    : QZ_TapRow(parent)
    , mReadMarkView_(new QWidget(this))
    , mNameLabel(new QLabel(this))
    , mTitleLabel(new QLabel(this))
    , mHeadImgview_(new QLabel(this))
{
    resize(contentWidth, kRowHeight);
    mReadMarkView_->setGeometry(8, 50, 8, 8);
    // With this attribute the plain widget paints the background its style sheet names.
    mReadMarkView_->setAttribute(Qt::WA_StyledBackground);
    setReadMarkColor(QZ_AppColors::kHighlightBlue);

    mNameLabel->setGeometry(24, 14, contentWidth - 48, 20);
    mNameLabel->setFont(QZ_ViewStyle::systemFont(16));
    mNameLabel->setAlignment(Qt::AlignCenter);
    mNameLabel->setStyleSheet(QStringLiteral("color: white; border-radius: 6px; background: %1;").arg(QZ_AppColors::kHighlightBlue.name()));
    mTitleLabel->setGeometry(24, 16, contentWidth - 48, 18);
    mTitleLabel->setFont(QZ_ViewStyle::systemFont(12));
    mTitleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kCellText.name()));

    mHeadImgview_->setGeometry(24, 46, 50, 50);
    mHeadImgview_->setPixmap(QZ_ViewStyle::roundedPicture(QZ_ViewStyle::image(QStringLiteral("qz_defaultHead.png")).toImage(),
                                                         QSize(50, 50), 6, devicePixelRatioF()));

    auto *line = new QWidget(this);
    // The last pixel row of the cell, y 107 of 108.
    line->setGeometry(0, kRowHeight - 1, contentWidth, 1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
}

void QZ_WishTableCell::setReadMarkColor(const QColor &color)
{
    mReadColor = color;
    // A radius of 4 is half the mark's side of 8, so the square is drawn as a disc.
    mReadMarkView_->setStyleSheet(QStringLiteral("border-radius: 4px; background: %1;").arg(color.name()));
}

void QZ_WishTableCell::fillNameAndTitle(const QString &name, const QString &title)
{
    mNameLabel->setText(name);
    // The centred text gets 4 spare on each side: a name 40 wide makes a tag of 48, and the title
    // starts at 24 + 48 + 5 = 77.
    const int nameWidth = QFontMetrics(mNameLabel->font()).horizontalAdvance(name) + 8;
    mNameLabel->setGeometry(mNameLabel->x(), mNameLabel->y(), nameWidth, mNameLabel->height());
    mTitleLabel->setText(title);
    const int titleX = mNameLabel->x() + nameWidth + 5;
    // A long name can push titleX past the row's right edge; the width then stops at 0 instead of
    // going negative.
    mTitleLabel->setGeometry(titleX, mTitleLabel->y(), std::max(0, width() - titleX), mTitleLabel->height());
}
