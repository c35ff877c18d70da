/*
 * Builds and places the parts of a nearby place's row, using the screen's width and fixed offsets
 * rather than a Qt layout, and places them again at each resize.
 */
#include "QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell.h"

#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"


#include <algorithm>

namespace Parts = QZ_HomeSchoolCellParts;

QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell::QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell(QWidget *parent)
    : QZ_TapRow(parent),
      mIcon(Parts::image(this, QStringLiteral("qzhs_locationicon"))),
      mTitle(Parts::label(this, 14)),
      mLine(Parts::line(this))
{
    mIcon->setObjectName(QStringLiteral("iconImageView"));
    mTitle->setObjectName(QStringLiteral("titleLabel"));
    mLine->setObjectName(QStringLiteral("separateLineImageView"));
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    layoutSubviews();
}

void QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell::layoutSubviews()
{
    const int screenWidth = QZ_KeyWindow::screenSize().width();
    mIcon->setGeometry(15, 7, 27, 27);
    // QRect::right() is x + width - 1, hence the + 1: 41 + 1 + 15 puts the title at 57, the same
    // 57 the width subtracts. At 320 wide it gets 240; below 307 it shrinks.
    mTitle->setGeometry(mIcon->geometry().right() + 1 + 15, 12, std::min(240, screenWidth - 57 - 10), 16);
    mLine->setGeometry(5, 39, screenWidth - 10, 1);
}

void QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    layoutSubviews();
}
