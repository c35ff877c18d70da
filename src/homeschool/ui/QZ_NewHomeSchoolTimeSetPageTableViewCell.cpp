#include "QZ_NewHomeSchoolTimeSetPageTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"


namespace Parts = QZ_HomeSchoolCellParts;

QZ_NewHomeSchoolTimeSetPageTableViewCell::QZ_NewHomeSchoolTimeSetPageTableViewCell(QWidget *parent)
    : QZ_TapRow(parent),
      mTitle(Parts::label(this, 14)),
      mContent(Parts::label(this, 12, QZ_AppColors::kCellText)),
      mArrow(Parts::image(this, QStringLiteral("qzhs_rightarrow"))),
      mLine(Parts::line(this))
{
    mTitle->setObjectName(QStringLiteral("titleLabel"));
    mTitle->setWordWrap(true); // two lines at most in its 50 points
    mContent->setObjectName(QStringLiteral("contentLabel"));
    mContent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    layoutSubviews();
}

void QZ_NewHomeSchoolTimeSetPageTableViewCell::layoutSubviews()
{
    const int screenWidth = QZ_KeyWindow::screenSize().width();
    // The title takes the width of its text, and the value starts after it: on a narrow phone the
    // value's 210 points would otherwise lie under a long title.
    mTitle->setGeometry(18, 0, qMin(160, mTitle->sizeHint().width()), kRowHeight);
    const int contentRight = screenWidth - 30 - 24;
    const int contentLeft = qMax(contentRight - 210, mTitle->geometry().right() + 8);
    mContent->setGeometry(contentLeft, mTitle->y(), contentRight - contentLeft, kRowHeight);
    mArrow->setGeometry(screenWidth - 15 - 24, 13, 24, 24);
    mLine->setGeometry(80, 49, screenWidth - 80, 1);
}

void QZ_NewHomeSchoolTimeSetPageTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    layoutSubviews();
}

void QZ_NewHomeSchoolTimeSetPageTableViewCell::showEvent(QShowEvent *event)
{
    QZ_TapRow::showEvent(event);
    layoutSubviews(); // the title's text is set after the cell is made
}
