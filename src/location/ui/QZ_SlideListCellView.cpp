/*
 * Builds a fixed-height row from two child labels placed by hand, and changes the portrait, its
 * frame and the stored flag together so that they agree.
 */
#include "QZ_SlideListCellView.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

QZ_SlideListCellView::QZ_SlideListCellView(QWidget *parent) : QWidget(parent), mHead(new QLabel(this)), mName(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_SlideListCellView"));
    setFixedHeight(kRowHeight);
    mHead->setObjectName(QStringLiteral("mHeadImgview"));
    mHead->setGeometry(22, 22, 45, 45);
    mHead->setScaledContents(true);
    mName->setObjectName(QStringLiteral("mNameLabel"));
    // The portrait ends at 22 + 45 = 67, so the name starts at 70 and its height of 20 fills the
    // row to 90.
    mName->setGeometry(0, 70, 90, 20);
    mName->setAlignment(Qt::AlignCenter);
    mName->setFont(QZ_ViewStyle::systemFont(14));
}

void QZ_SlideListCellView::setPortrait(const QPixmap &portrait, bool stored)
{
    mStored = stored;
    mHead->setPixmap(portrait);
    mHead->setStyleSheet(stored ? QStringLiteral("border: 2px solid %1; border-radius: 8px;")
        .arg(QZ_AppColors::kBrandBlue.name())
                                : QStringLiteral("border: none;"));
}
