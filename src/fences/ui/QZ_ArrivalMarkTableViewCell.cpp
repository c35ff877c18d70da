/*
 * Lays out a row of fixed size with an icon on the left, a name beside it, a switch on the right
 * and a thin line along the foot. All positions are worked out once from the width given to the
 * constructor, and the name starts empty.
 */
#include "QZ_ArrivalMarkTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

QZ_ArrivalMarkTableViewCell::QZ_ArrivalMarkTableViewCell(int width, QWidget *parent)
    : QZ_TapRow(parent), mType(new QLabel(this)), mName(new QLabel(this)), mState(new QZ_SettingSwitch(this)),
      mSwipe(new QZ_SwipeDeleteRow(this, {}))
{
    setObjectName(QStringLiteral("QZ_ArrivalMarkTableViewCell"));
    setFixedSize(width, kRowHeight);
    mType->setObjectName(QStringLiteral("mArrivalMarkType"));
    mType->setGeometry(10, 13, 35, 35);
    mType->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_icon_arrival.png")));
    mType->setScaledContents(true);
    mName->setObjectName(QStringLiteral("mArrivalMarkName"));
    // The icon covers y 13 to 47, so its centre is 30 and the 21-high label at y 20 shares it. In
    // a row 360 wide the label ends at 50 + 230 = 280, leaving 80 for the switch.
    mName->setGeometry(50, mType->geometry().center().y() - 10, width - 130, 21);
    mName->setFont(QZ_ViewStyle::systemFont(14));
    mName->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kSecondaryText.name()));
    mState->setObjectName(QStringLiteral("mArrivalMarkState"));
    mState->setCheckable(true);
    // The switch keeps its own preferred size, 10 from the right edge and centred in height.
    const QSize switchSize = mState->sizeHint();
    mState->setGeometry(width - switchSize.width() - 10, (kRowHeight - switchSize.height()) / 2, switchSize.width(),
                        switchSize.height());
    auto *separator = new QWidget(this);
    separator->setGeometry(15, kRowHeight - 1, width - 30, 1);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
}
