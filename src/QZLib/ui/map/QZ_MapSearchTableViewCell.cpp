/*
 * Builds the labels of a fixed-height suggestion row once and places them by hand in resizeEvent,
 * since no layout manages them.
 */
#include "QZ_MapSearchTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

QZ_MapSearchTableViewCell::QZ_MapSearchTableViewCell(QWidget *parent)
    : QWidget(parent), mIcon(new QLabel(this)), mTitle(new QLabel(this)), mContent(new QLabel(this)), mLine(new QWidget(this))
{
    setObjectName(QLatin1String(kReuseIdentifier));
    setFixedHeight(kHeight);
    mIcon->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzloc_bluemark.png")));
    mTitle->setFont(QZ_ViewStyle::boldSystemFont(14));
    mTitle->setObjectName(QStringLiteral("unitTitleLabel"));
    mContent->setFont(QZ_ViewStyle::systemFont(12));
    mContent->setObjectName(QStringLiteral("unitContentLabel"));
    mContent->setWordWrap(true);
    mContent->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kDetailText.name()));
    mLine->setStyleSheet(QStringLiteral("background: #e5e5e5;"));
}

void QZ_MapSearchTableViewCell::resizeEvent(QResizeEvent *)
{
    const int w = width();
    mIcon->setGeometry(12, 15, 20, 20);
    // The texts start at 42, after the icon's 12 + 20 and a gap of 10, and stop 12 short of the
    // right edge: a width of 390 leaves 390 - 54 = 336, which ends at 378.
    mTitle->setGeometry(42, 5, w - 54, 18);
    mContent->setGeometry(42, 22, w - 54, 26);
    mLine->setGeometry(0, kHeight - 1, w, 1);
}
