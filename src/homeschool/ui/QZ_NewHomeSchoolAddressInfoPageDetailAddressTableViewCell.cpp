/*
 * Adds a wrapped address label to the common parts of a detail row and gives them a taller
 * arrangement of their own.
 */
#include "QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"

#include <algorithm>

namespace Parts = QZ_HomeSchoolCellParts;

QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell::QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell(QWidget *parent)
    : QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(AddressLayout{}, parent),
      mContent(Parts::label(this, 12, QZ_AppColors::kCellText))
{
    mContent->setObjectName(QStringLiteral("contentLabel"));
    mContent->setWordWrap(true);
    mContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    layoutSubviews();
}

// Replaces the base arrangement without calling it, because that one uses the text field and the
// sub label, which are null in this row.
void QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell::layoutSubviews()
{
    const int screenWidth = QZ_KeyWindow::screenSize().width();
    mIcon->setGeometry(5, 27, 37, 37);
    mTitle->setGeometry(mIcon->geometry().right() + 1 + 10, 21, 200, 16);
    // Two lines of the address; kept clear of the arrow on a narrow phone.
    mContent->setGeometry(mTitle->x(), mTitle->geometry().bottom() + 1, std::min(220, screenWidth - 44 - 4 - mTitle->x()), 32);
    mArrow->setGeometry(screenWidth - 44, 33, 24, 24);
    mLine->setGeometry(110, 89, screenWidth - 110, 1);
}
