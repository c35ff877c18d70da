#include "BTGuideListCell.h"

#include "BTNetImageView.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"

#include <QLabel>

namespace {
int S(double value)
{
    return int(KPScreen::transToKPSize(value));
}
} // namespace

BTGuideListCell::BTGuideListCell(const QString &reuseIdentifier, QWidget *parent) : QWidget(parent)
{
    setObjectName(reuseIdentifier);
    const int width = QZ_KeyWindow::screenSize().width();
    const int height = S(60);
    resize(width, height);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("BTGuideListCell { background: %1; }")
        .arg(QZ_AppColors::kStoryGuideGround.name()));
    setAttribute(Qt::WA_StyledBackground);

    mIconView = new BTNetImageView(QRect(S(10), (height - S(40)) / 2, S(40), S(40)), this);
    mIconView->setDefaultImage(BundleUtil::imageFromBundleImageNamed(QStringLiteral("cell_onestory_default.png")).toImage());

    mTitleLabel = new QLabel(this);
    mTitleLabel->setObjectName(QStringLiteral("BTGuideTitle"));
    mTitleLabel->setGeometry(mIconView->geometry().right() + 1 + S(10), (height - S(20)) / 2, S(200), S(20));
    QFont font = mTitleLabel->font();
    font.setPixelSize(S(16));
    mTitleLabel->setFont(font);
    mTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mTitleLabel->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    mArrowImageView = new QLabel(this);
    mArrowImageView->setScaledContents(true);
    mArrowImageView->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("cell_rightward.png")));
    mArrowImageView->setGeometry(width - S(10) - S(12), (height - S(19)) / 2, S(12), S(19));

    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("BTGuideLine"));
    line->setGeometry(0, height - 1, width, 1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kStoryGuideLine.name()));
}

BTGuideListCell::~BTGuideListCell() = default;

void BTGuideListCell::drawCell()
{
    mTitleLabel->setText(mCurGuideData.strName);
    mIconView->setUrlPath(mCurGuideData.strIcon);
}
