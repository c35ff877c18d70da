/*
 * Lays out one network row at fixed positions, on construction and again at every resize; pictures
 * and texts come from the owner, through the label accessors.
 */
#include "QZ_NewHomeSchoolHomeWifiPageTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"


namespace Parts = QZ_HomeSchoolCellParts;

QZ_NewHomeSchoolHomeWifiPageTableViewCell::QZ_NewHomeSchoolHomeWifiPageTableViewCell(QWidget *parent)
    : QZ_TapRow(parent),
      mRadio(Parts::image(this)),
      mTitle(Parts::label(this, 14)),
      mContent(Parts::label(this, 12, QZ_AppColors::kCellText)),
      mLine(Parts::line(this))
{
    mTitle->setObjectName(QStringLiteral("titleLabel"));
    mContent->setObjectName(QStringLiteral("contentLabel"));
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    layoutSubviews();
}

void QZ_NewHomeSchoolHomeWifiPageTableViewCell::layoutSubviews()
{
    // The radio image sits on half points: rounded to the pixel grid.
    mRadio->setGeometry(20, 32, 27, 27);
    // right() and bottom() name the last pixel inside, hence the + 1: the title starts at x = 46 +
    // 1 + 10 = 57, and the status line directly below it at y = 44 + 1 = 45.
    mTitle->setGeometry(mRadio->geometry().right() + 1 + 10, 29, 200, 16);
    mContent->setGeometry(mTitle->x(), mTitle->geometry().bottom() + 1, mTitle->width(), mTitle->height());
    // The last pixel row of the 90.
    mLine->setGeometry(0, 89, QZ_KeyWindow::screenSize().width(), 1);
}

void QZ_NewHomeSchoolHomeWifiPageTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    layoutSubviews();
}
