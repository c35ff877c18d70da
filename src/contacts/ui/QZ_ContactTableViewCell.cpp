/*
 * Adds two things to the number row it inherits: a source badge, placed from the clear button's
 * geometry, and a one-point line along the bottom edge. Both are laid out once for the given size;
 * filling the cell for another row later changes only the badge's picture, through
 * setMContactType.
 */
#include "QZ_ContactTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_LayoutIntent.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

QZ_ContactTableViewCell::QZ_ContactTableViewCell(const QSize &contentSize, QWidget *parent)
    : QZ_NewFnsTableViewCell(contentSize, parent), mTypeImgview_(new QLabel(this))
{
    mTypeImgview_->setObjectName(QStringLiteral("mTypeImgview"));
    // Beside the clear button's round sign, never under it, in the button's margin: taps there
    // go through to the button.
    const int signLeft = mClearBtn()->x() + (mClearBtn()->width() - mClearBtn()->iconSize().width()) / 2;
    mTypeImgview_->setGeometry(signLeft - kBadgeSide - 4, (height() - kBadgeSide) / 2, kBadgeSide, kBadgeSide);
    mTypeImgview_->setScaledContents(true);
    mTypeImgview_->setAttribute(Qt::WA_TransparentForMouseEvents);
    mTypeImgview_->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // at the end of the text column
    auto *separator = new QWidget(this);
    separator->setGeometry(0, height() - 1, width(), 1);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kContactLine.name()));
    // mContactType_ starts at -1, so this call gets past the equality check and loads the picture
    // for 0. Had it started at 0, a row of that type would keep an empty badge.
    setMContactType(0);
}

void QZ_ContactTableViewCell::setMContactType(int type)
{
    if (type == mContactType_)
        return;
    mContactType_ = type;
    const char *picture = type == 0 ? "qzcontact_type_bubby.png" : type == 1 ? "qzcontact_type_app.png" : "qzcontact_type_device.png";
    mTypeImgview_->setPixmap(QZ_ViewStyle::image(QLatin1String(picture)));
}
