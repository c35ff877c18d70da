/*
 * Lays out one place row of a fixed 80-point height, sized to the screen rather than to its
 * parent. The constructor builds the parts and places them once, and every later resize places
 * them again, while texts and the left icon come from the owner.
 */
#include "QZ_NewHomeSchoolMainPageTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"


namespace Parts = QZ_HomeSchoolCellParts;

QZ_NewHomeSchoolMainPageTableViewCell::QZ_NewHomeSchoolMainPageTableViewCell(QWidget *parent)
    : QZ_TapRow(parent),
      mIcon(Parts::image(this)),
      mTitle(Parts::label(this, 14)),
      mContent(Parts::label(this, 12, QZ_AppColors::kCellText)),
      mArrow(Parts::image(this, QStringLiteral("qzhs_rightarrow"))),
      mLine(Parts::line(this))
{
    mTitle->setObjectName(QStringLiteral("titleLabel"));
    mContent->setObjectName(QStringLiteral("contentLabel"));
    // One line within its width, however long the address.
    mContent->setWordWrap(false);
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    layoutSubviews();
}

void QZ_NewHomeSchoolMainPageTableViewCell::layoutSubviews()
{
    const int screenWidth = QZ_KeyWindow::screenSize().width();
    mIcon->setGeometry(15, 8, 64, 64);
    // QRect::right() is the last point inside, so 1 is added before the gap of 10: the icon covers
    // 15 to 78 and the title starts at 89.
    mTitle->setGeometry(mIcon->geometry().right() + 1 + 10, 24, 180, 16);
    mContent->setGeometry(mTitle->x(), mTitle->geometry().bottom() + 1, mTitle->width(), mTitle->height());
    mArrow->setGeometry(screenWidth - 15 - 24, 28, 24, 24);
    mLine->setGeometry(5, 79, screenWidth - 10, 1);
}

void QZ_NewHomeSchoolMainPageTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    layoutSubviews();
}
