/*
 * Adds the wish's own words to the shared row, in a wrapped label right of the head picture. The
 * fill method hands name and title to the base class and sets only the detail itself.
 */
#include "QZ_WishTextTableCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

QZ_WishTextTableCell::QZ_WishTextTableCell(int contentWidth, QWidget *parent)
    : QZ_WishTableCell(contentWidth, parent), mDetailLabel(new QLabel(this))
{
    // The 104 is the left edge of 84 plus a right margin of 20.
    mDetailLabel->setGeometry(84, 46, contentWidth - 104, 50);
    mDetailLabel->setFont(QZ_ViewStyle::systemFont(12));
    mDetailLabel->setWordWrap(true);
    mDetailLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mDetailLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    // Three lines at most.
    mDetailLabel->setMaximumHeight(std::min(50, QFontMetrics(mDetailLabel->font()).lineSpacing() * 3));
}

void QZ_WishTextTableCell::fillContentWithNameWithTitleWithDetail(const QString &name, const QString &title, const QString &detail)
{
    fillNameAndTitle(name, title);
    mDetailLabel->setText(detail);
}
